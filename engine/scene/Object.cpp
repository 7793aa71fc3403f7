#include "engine/scene/Object.h"

namespace engine {

ObjectTable* ObjectTable::current_ = nullptr;

// An object freed without a deferred destroy (a world torn down) still gives up its slot, so
// no handle can reach freed memory.
Object::~Object() {
    if (table_)
        table_->detach(*this);
}

ObjectTable::ObjectTable() {
    slots_.push_back({}); // slot 0 stays empty so a zero handle never resolves
}

ObjectTable::~ObjectTable() {
    if (current_ == this)
        current_ = nullptr;
}

void ObjectTable::attach(Object& object) {
    std::uint32_t index = 0;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = &object;
    object.table_ = this;
    object.index_ = index;
    object.generation_ = s.generation;
}

void ObjectTable::detach(Object& object) {
    if (object.generation_ == 0 || object.index_ >= slots_.size())
        return;
    Slot& s = slots_[object.index_];
    if (s.object != &object)
        return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0)
        s.generation = 1;
    free_.push_back(object.index_);
    ++endings_;
    object.generation_ = 0;
    object.table_ = nullptr;
}

} // namespace engine

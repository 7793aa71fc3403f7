#pragma once
// Every scene object and component is an Object: it has a slot in the running engine's
// object table, and handles (Ref) find it through that slot only while its generation
// matches. Destroying an object bumps the generation, so every handle to it tests false.

#include <cstdint>
#include <vector>

namespace engine {

class ObjectTable;

class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint32_t slotIndex() const { return index_; }
    std::uint32_t generation() const { return generation_; }

  private:
    friend class ObjectTable;
    ObjectTable* table_ = nullptr; // the table holding this object's slot, while it has one
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0; // 0: not registered
};

class ObjectTable {
  public:
    ObjectTable();
    ~ObjectTable();
    ObjectTable(const ObjectTable&) = delete;
    ObjectTable& operator=(const ObjectTable&) = delete;

    void attach(Object& object);
    void detach(Object& object);

    Object* resolve(std::uint32_t index, std::uint32_t generation) const {
        if (index >= slots_.size())
            return nullptr;
        const Slot& s = slots_[index];
        return s.generation == generation ? s.object : nullptr;
    }

    std::size_t liveCount() const { return slots_.size() - free_.size() - 1; }

    // Counts endings: an object leaving its slot, or components whose routines and
    // invocations must end (the world notes each deactivation and destroy). A holder of many
    // handles that finds this unchanged since it last checked them knows none has ended.
    std::uint64_t endings() const { return endings_; }
    void noteEnding() { ++endings_; }

    // The table of the engine that is running; handles resolve through it.
    static ObjectTable* current() { return current_; }
    static void makeCurrent(ObjectTable* table) { current_ = table; }

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint64_t endings_ = 0;
    static ObjectTable* current_;
};

} // namespace engine

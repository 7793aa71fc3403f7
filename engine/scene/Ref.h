#pragma once
// Generation-checked handle to a scene object or component. It never owns; it reads as
// empty once the target is destroyed, which is how "no longer exists" is tested.

#include "engine/scene/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target && target->generation() != 0) {
            index_ = target->slotIndex();
            generation_ = target->generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (generation_ == 0)
            return nullptr;
        const ObjectTable* table = ObjectTable::current();
        if (!table)
            return nullptr;
        return static_cast<T*>(table->resolve(index_, generation_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Two handles are equal when they name the same live target, or are both empty.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    // Downcast: empty when the target is not a U.
    template <class U> Ref<U> as() const { return Ref<U>(dynamic_cast<U*>(get())); }

    void reset() { index_ = generation_ = 0; }

  private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine

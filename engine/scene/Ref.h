#pragma once
// Generation-checked handle to a scene object or component. It never owns; it reads as
// empty once the target is destroyed, which is how "no longer exists" is tested.
//
// Testing a handle (`if (ref)`, get(), ==) is always fine. Going through one (-> or *) that
// names nothing is a fault of the caller: in a dev build it stops the run there, naming
// whether the target was destroyed or the handle never had one, instead of a null read
// somewhere later.

#include "engine/scene/Object.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace engine {

#ifndef NDEBUG
[[noreturn]] inline void refDereferencedNothing(bool hadTarget) {
    std::fprintf(stderr, "Ref: dereferenced a handle %s\n",
                 hadTarget ? "whose target was destroyed" : "that names nothing");
    std::abort();
}
#endif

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
#ifdef NDEBUG
    T* operator->() const {
        return get();
    }
#else
    // What -> hands on: the target, checked only when something is reached through it, so
    // `ref.operator->() == nullptr` still reads as a test.
    class Arrow {
      public:
        Arrow(T* target, bool hadTarget) : target_(target), hadTarget_(hadTarget) {}
        T* operator->() const {
            if (!target_)
                refDereferencedNothing(hadTarget_);
            return target_;
        }
        operator T*() const { return target_; }
        friend bool operator==(const Arrow& a, std::nullptr_t) { return a.target_ == nullptr; }

      private:
        T* target_;
        bool hadTarget_;
    };
    Arrow operator->() const {
        return Arrow(get(), generation_ != 0);
    }
#endif
    T& operator*() const {
        return *through();
    }
    explicit operator bool() const {
        return get() != nullptr;
    }

    // Two handles are equal when they name the same live target, or are both empty.
    friend bool operator==(const Ref& a, const Ref& b) {
        return a.get() == b.get();
    }
    friend bool operator==(const Ref& a, std::nullptr_t) {
        return a.get() == nullptr;
    }

    // Downcast: empty when the target is not a U.
    template <class U> Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    void reset() {
        index_ = generation_ = 0;
    }

  private:
    T* through() const {
        T* target = get();
#ifndef NDEBUG
        if (!target)
            refDereferencedNothing(generation_ != 0);
#endif
        return target;
    }

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine

#pragma once
// "Is this component a T?", answered once per component type. dynamic_cast compares type
// names along the class chain on every failed test, which the per-step walks over every
// collider and body would pay thousands of times; the registry gives each exact type one
// description, so the answer is remembered per description.

#include "engine/meta/TypeInfo.h"
#include "engine/scene/Component.h"

#include <utility>
#include <vector>

namespace engine::physics {

template <class T> class ComponentKind {
  public:
    T* cast(Component* c) {
        const meta::TypeInfo* type = c->type();
        if (!type)
            return dynamic_cast<T*>(c); // not registered: no description to key on
        for (const auto& [known, isT] : known_)
            if (known == type)
                return isT ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        known_.emplace_back(type, t != nullptr);
        return t;
    }

  private:
    std::vector<std::pair<const meta::TypeInfo*, bool>> known_;
};

} // namespace engine::physics

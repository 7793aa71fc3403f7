#pragma once
// A scene object: name, tag, layer, active flag, transform, ordered children and components.
// Ownership: an object owns its components and its children; destroying it destroys its
// whole subtree. Root objects are owned by their scene.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    // Destroyed and waiting for the end of the frame to be freed: no query finds it.
    bool destroyed() const { return destroyed_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const {
        return i < children_.size() ? children_[i].get() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::size_t siblingIndex() const;
    // A direct child by name, or a descendant by a "a/b/c" path.
    GameObject* find(std::string_view path) const;
    bool isChildOf(const GameObject& ancestor) const;
    // Hierarchy path from the scene root: "/Root/Child/Leaf".
    std::string path() const;

    // Re-parenting keeps the world pose unless `keepWorldPose` is false.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    void detach(bool keepWorldPose = true) { setParent(nullptr, keepWorldPose); }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_ && dynamic_cast<T*>(c.get()))
                return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_)
                out.push_back(t);
        return out;
    }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitSubtree(includeInactive, [&](const GameObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visitSubtree(includeInactive, [&](const GameObject& o) {
            for (T* t : o.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>())
                return t;
        return nullptr;
    }

    template <class T> T* addComponent();
    Component* addComponent(const meta::TypeInfo& type);
    void destroy(); // deferred to the end of the frame

    // Pre-order walk of this object and its descendants; `visit` returns false to stop.
    // Inactive objects (and their subtrees) are skipped unless includeInactive.
    template <class F> bool visitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_)
            return true;
        if (!visit(*this))
            return false;
        for (const auto& c : children_)
            if (!c->visitSubtree(includeInactive, visit))
                return false;
        return true;
    }

  private:
    friend class World;
    friend class Scene;
    void adopt(std::unique_ptr<Component> component, std::uint8_t hookMask);
    World* world_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // true once placed in a live hierarchy
    bool built_ = false;             // hooks run only once the object is fully built
    bool destroyed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

// Switches an object that may be gone or never set: an empty handle is left alone. Editor-set
// references are optional in the game's scenes, so most switching goes through here.
inline void setActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get())
        o->setActive(active);
}

} // namespace engine

namespace engine {
template <class T> T* GameObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>, "addComponent<T> needs a Component type");
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    adopt(std::move(owned), hookMaskOf<T>());
    return raw;
}
} // namespace engine

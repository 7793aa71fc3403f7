/*
 * Answers hierarchy questions by walking the parent and child links, and passes changes of
 * activity, parent, components and lifetime on to the World the object was built with. The queries
 * work on the links as they stand at the call and cache nothing.
 */
#include "engine/scene/GameObject.h"

#include "engine/meta/Registry.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

// Children go first (their unique_ptrs), then components, both without hooks: the world ran
// disable and destroy hooks before freeing anything.
GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

void GameObject::setActive(bool active) {
    world_->setActive(*this, active);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    world_->setParent(*this, parent, keepWorldPose);
}

std::size_t GameObject::siblingIndex() const {
    // A root has no parent, so its siblings are the scene's root list; `scene_` must be set by
    // then.
    const auto& siblings = parent_ ? parent_->children_ : scene_->roots();
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return i;
    return 0;
}

GameObject* GameObject::find(std::string_view path) const {
    const GameObject* at = this;
    // "a/b" looks up "a" here, then "b" under it. An empty path gives this object, and "a/" gives
    // the same as "a".
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_)
            if (!c->destroyed_ && c->name_ == part) {
                // The first live child of that name is final: if the rest of the path fails below
                // it, a sibling with the same name is not tried.
                next = c.get();
                break;
            }
        if (!next)
            return nullptr;
        at = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

bool GameObject::isChildOf(const GameObject& ancestor) const {
    // Starts at the parent, so an object is not a child of itself.
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor)
            return true;
    return false;
}

std::string GameObject::path() const {
    std::string out;
    for (const GameObject* o = this; o; o = o->parent_)
        out = "/" + o->name_ + out;
    return out;
}

void GameObject::adopt(std::unique_ptr<Component> component, std::uint8_t hookMask) {
    world_->adoptComponent(*this, std::move(component), hookMask);
}

void GameObject::destroy() {
    world_->destroy(*this);
}

Component* GameObject::addComponent(const meta::TypeInfo& type) {
    if (!type.canCreate())
        return nullptr;
    std::unique_ptr<Component> c = type.create();
    // Taken before the move, which leaves `c` empty.
    Component* raw = c.get();
    world_->adoptComponent(*this, std::move(c), type.hookMask());
    return raw;
}

} // namespace engine

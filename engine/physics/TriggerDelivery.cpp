/*
 * Delivers one trigger event to the components on both sides of a contact. The object-level
 * deliverTrigger picks a collider for each object, the collider-level one runs the two sides in
 * turn, and notifyTriggerSide spreads a side over the collider's object and its body's object.
 * Hooks can destroy or disable what comes next, so later targets are held as Ref handles and
 * resolved just before use.
 */
#include "engine/physics/TriggerDelivery.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <array>
#include <vector>

namespace engine::physics {

namespace {

void callHook(Component& c, TriggerPhase phase, Collider& other) {
    switch (phase) {
    case TriggerPhase::Enter:
        c.onTriggerEnter(other);
        break;
    case TriggerPhase::Stay:
        c.onTriggerStay(other);
        break;
    case TriggerPhase::Exit:
        c.onTriggerExit(other);
        break;
    }
}

// Checked right before each call, because an earlier hook in the same pass may have destroyed,
// disabled or deactivated this target.
void callIfLive(const Ref<Component>& ref, TriggerPhase phase, Collider& other) {
    Component* c = ref.get();
    if (c && c->isActiveAndEnabled() && c->gameObject().activeInHierarchy())
        callHook(*c, phase, other);
}

// Handles first: a hook may add or remove components of the object it is on.
void notifyObject(GameObject& object, TriggerPhase phase, Collider& other) {
    const auto& owned = object.components();
    constexpr std::size_t kInline = 8; // most objects have a handful of components
    // Up to 8 handles fit on the stack; a ninth component sends the whole list to the vector.
    // Either way, a component added by a hook is not called in this pass.
    if (owned.size() <= kInline) {
        std::array<Ref<Component>, kInline> targets;
        const std::size_t n = owned.size();
        for (std::size_t i = 0; i < n; ++i)
            targets[i] = Ref<Component>(owned[i].get());
        for (std::size_t i = 0; i < n; ++i)
            callIfLive(targets[i], phase, other);
        return;
    }
    std::vector<Ref<Component>> targets;
    targets.reserve(owned.size());
    for (const auto& c : owned)
        targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets)
        callIfLive(ref, phase, other);
}

} // namespace

void notifyTriggerSide(TriggerPhase phase, Collider& self, Collider& other) {
    notifyTriggerSide(phase, self, other, self.attachedRigidbody());
}

void notifyTriggerSide(TriggerPhase phase, Collider& self, Collider& other, Rigidbody* selfBody) {
    GameObject& own = self.gameObject();
    // Null when the body sits on the collider's own object, which would otherwise be notified
    // twice. Taken before the first notification, whose hooks may destroy the body's object.
    const Ref<GameObject> bodyObject(
        selfBody && &selfBody->gameObject() != &own ? &selfBody->gameObject() : nullptr);
    notifyObject(own, phase, other);
    if (GameObject* o = bodyObject.get())
        notifyObject(*o, phase, other);
}

void deliverTrigger(TriggerPhase phase, Collider& collider, Collider& trigger) {
    // If the trigger's side destroys the collider, the second side is skipped.
    const Ref<Collider> colliderRef(collider);
    notifyTriggerSide(phase, trigger, collider);
    if (Collider* c = colliderRef.get())
        notifyTriggerSide(phase, *c, trigger);
}

Collider* colliderOf(GameObject& object, bool preferTrigger) {
    Collider* any = nullptr;
    for (Collider* c : object.getComponents<Collider>()) {
        // The first collider of the wanted kind wins over earlier ones of the other kind: with a
        // solid then a trigger, preferTrigger picks the second.
        if (c->isTrigger == preferTrigger)
            return c;
        if (!any)
            any = c;
    }
    // The preference is not applied to descendants.
    return any ? any : object.getComponentInChildren<Collider>();
}

bool deliverTrigger(TriggerPhase phase, GameObject& colliderObject, GameObject& triggerObject) {
    Collider* collider = colliderOf(colliderObject, false);
    Collider* trigger = colliderOf(triggerObject, true);
    if (!collider || !trigger)
        return false;
    deliverTrigger(phase, *collider, *trigger);
    return true;
}

} // namespace engine::physics

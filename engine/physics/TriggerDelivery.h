#pragma once
// Delivery of one trigger callback, as the physics step does it. Each side of a contact is
// the collider's object and, when the collider belongs to a rigid body on another object
// (a parent), that body's object as well. On a side, every component that is enabled on an
// object active in the hierarchy gets the hook, in component order, with the OTHER collider
// as its argument. The trigger's side goes first.

#include "engine/EngineFwd.h"
#include "engine/physics/Collider.h"

namespace engine::physics {

enum class TriggerPhase { Enter, Stay, Exit };

// One side: `self`'s object (and its body's object) hear about `other`.
void notifyTriggerSide(TriggerPhase phase, Collider& self, Collider& other);
// The same, for a caller that already knows the body `self` belongs to (or null).
void notifyTriggerSide(TriggerPhase phase, Collider& self, Collider& other, Rigidbody* selfBody);

// Both sides, trigger side first; no contact bookkeeping (the scenario `trigger` command).
void deliverTrigger(TriggerPhase phase, Collider& collider, Collider& trigger);

// The collider an object stands for: its own first (a trigger one when `preferTrigger`, else
// a solid one, else any), then the first in its active descendants. Null when it has none.
Collider* colliderOf(GameObject& object, bool preferTrigger);

// By objects, through colliderOf; false (nothing delivered) when either has no collider.
bool deliverTrigger(TriggerPhase phase, GameObject& colliderObject, GameObject& triggerObject);

} // namespace engine::physics

#pragma once
// Walking a rigid body on the ground plane, for the on-foot player's motor and the enemies:
// a horizontal velocity toward a point, the vertical part left to gravity, so the physics
// steps move the walker and hold it at solid colliders (sliding along a wall met at a slant).

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"

namespace kits::shooter {

// `to` less `from` on the ground plane.
engine::Vec3 flatOffset(engine::Vec3 from, engine::Vec3 to);

// Sets the body walking at `speed` from `position` toward `aim`; false (and the body left as
// it was) when the aim is where the walker stands.
bool walkToward(engine::Rigidbody& body, engine::Vec3 position, engine::Vec3 aim, float speed);

// Ends the walk: no horizontal speed kept, falling goes on.
void haltWalk(engine::Rigidbody& body);

// Whether a wall of the scenery (a solid collider without a body: a building, a fence) stands
// on the straight way on the ground plane, looked along 1 m above the feet, along the middle
// and, for a width, both sides. Bodies do not count: the player, the walkers and vehicles
// move out of the way or are walked round; a face turned up enough to walk on is no wall.
bool sceneryBetween(engine::Vec3 from, engine::Vec3 to, float halfWidth = 0.f);

} // namespace kits::shooter

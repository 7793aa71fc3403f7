#pragma once
// Ray and line tests against the running engine's physics, for code that has no PhysicsWorld
// at hand (the game's components). With no engine or no physics they find nothing. Only
// solid colliders that are enabled on active objects are hit, on the layers of the mask;
// triggers are not, nor colliders the ray starts inside.

#include "engine/physics/PhysicsWorld.h"

#include <optional>
#include <vector>

namespace engine::physics {

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                  int layerMask = kAllLayers);
// The record form: `hit` is the nearest hit, or an empty record on a miss.
bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             int layerMask = kAllLayers);
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                   int layerMask = kAllLayers, Triggers triggers = Triggers::Pass);

bool linecast(Vec3 start, Vec3 end, int layerMask = kAllLayers);
bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask = kAllLayers);

} // namespace engine::physics

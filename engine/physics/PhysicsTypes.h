#pragma once
// Registration of the physics types: Collider (base), BoxCollider, SphereCollider, Rigidbody,
// PhysicsGround, the RaycastHit record and the Physics statics (gravity, Raycast, Linecast).

#include "engine/EngineFwd.h"

namespace engine::physics {

void registerTypes(meta::Registry& registry);

} // namespace engine::physics

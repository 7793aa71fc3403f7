#pragma once
// Registration of the physics types: Collider (base), BoxCollider, SphereCollider, Rigidbody,
// PhysicsGround, the RaycastHit record and the Physics statics (gravity, Raycast, Linecast).

namespace engine::meta {
class Registry;
}

namespace engine::physics {

void registerTypes(meta::Registry& registry);

} // namespace engine::physics

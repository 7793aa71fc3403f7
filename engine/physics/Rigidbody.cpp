#include "engine/physics/Rigidbody.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A body that appears or goes changes which body the colliders under it belong to.
void Rigidbody::awake() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->bodiesChanged();
}

void Rigidbody::onDestroy() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->bodiesChanged();
}

void Rigidbody::onEnable() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->add(*this);
}

void Rigidbody::describe(meta::TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic)
        .field("mass", &Rigidbody::mass)
        .field("useGravity", &Rigidbody::useGravity)
        .field("velocity", &Rigidbody::velocity);
}

} // namespace engine

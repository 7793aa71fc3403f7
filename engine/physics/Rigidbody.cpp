/*
 * Reports a body's appearance, enabling and destruction to the physics of its world, and describes
 * the body's fields. Each hook looks the physics up anew and does nothing in a world without one;
 * the motion itself is not worked out here.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A body that appears or goes changes which body the colliders under it belong to.
void Rigidbody::awake() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->bodyAdded(*this);
}

void Rigidbody::onDestroy() {
    // Unlike the other two hooks, this passes no reference to the body, which is on its way out.
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->bodiesChanged();
}

void Rigidbody::onEnable() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->add(*this);
}

void Rigidbody::describe(meta::TypeBuilder<Rigidbody>& t) {
    t.field("isKinematic", &Rigidbody::isKinematic)
        .help("moved only by the game, never by the physics (a frozen player or vehicle)")
        .field("mass", &Rigidbody::mass)
        .help("kilograms: shares a push between two moving bodies")
        .field("useGravity", &Rigidbody::useGravity)
        .help("whether gravity pulls it down")
        .field("velocity", &Rigidbody::velocity)
        .help("metres a second, moving it each physics step");
}

} // namespace engine

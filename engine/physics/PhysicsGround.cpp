#include "engine/physics/PhysicsGround.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void PhysicsGround::setHeight(float height) {
    height_ = height;
    // A change while live moves the ground at once (a scene binding or a scenario `set`).
    if (isActiveAndEnabled())
        onEnable();
}

void PhysicsGround::onEnable() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->claimGround(*this, height_);
}

void PhysicsGround::onDisable() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->releaseGround(*this);
}

void PhysicsGround::describe(meta::TypeBuilder<PhysicsGround>& t) {
    t.property("height", &PhysicsGround::height, &PhysicsGround::setHeight)
        .help("the ground's height: bodies rest on it");
}

} // namespace engine

/*
 * Walks a rigid body to a requested point by setting its velocity anew on each update. WalkTo only
 * stores the destination; update() then plans the route once, asks the follower for the point to
 * aim at and hands that to walkToward until the destination is close enough. An empty destination_
 * means no walk, and Stop, arrival and disabling each clear it together with the route.
 */
#include "kits/shooter/PlayerMotor.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "kits/shooter/GroundWalk.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace kits::shooter {

void PlayerMotor::describe(engine::meta::TypeBuilder<PlayerMotor>& t) {
    t.property("enabled", &engine::Component::enabled, &engine::Component::setEnabled)
        .help("the component's own switch; off, no headless walk")
        .field("walkSpeed", &PlayerMotor::walkSpeed)
        .help("metres a second of a headless walk")
        .field("stopDistance", &PlayerMotor::stopDistance)
        .help("how close a walk must get to its point, on the ground plane")
        .property("isWalking", &PlayerMotor::isWalking)
        .help("a walk to a point is under way")
        .op("WalkTo", &PlayerMotor::WalkTo)
        .help("walks to the point (by the roads when a building stands in the way)")
        .op("Stop", &PlayerMotor::Stop)
        .help("lets go of the controls for good");
}

namespace {
constexpr float kWalkerHalfWidth = 0.5f;
}

void PlayerMotor::WalkTo(engine::Vec3 point) {
    destination_ = point;
    // Forces a new plan, so a call in the middle of a walk does not keep following the route made
    // for the old point.
    planned_ = false;
}

void PlayerMotor::Stop() {
    destination_.reset();
    route_.clear();
    if (auto* body = gameObject().getComponent<engine::Rigidbody>(); body && !body->isKinematic)
        halt(*body);
}

void PlayerMotor::update() {
    if (!destination_)
        return;
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body || body->isKinematic)
        return;
    const engine::Vec3 position = transform().position();
    if (!planned_) {
        route_.plan(world(), position, *destination_, kWalkerHalfWidth);
        planned_ = true;
    }
    // Measured to the destination itself, not to the route's next aim, and without height: a point
    // straight above the walker counts as reached.
    const float distance = glm::length(flatOffset(position, *destination_));
    if (distance <= stopDistance) {
        destination_.reset();
        route_.clear();
        halt(*body);
        return;
    }
    const engine::Vec3 aim =
        route_.aim(position, *destination_, std::max(stopDistance, vehicles::kRoutePassDistance))
            .point;
    walkToward(*body, position, aim, walkSpeed);
}

void PlayerMotor::onDisable() {
    // Halts the body only if a walk was under way, so a velocity that came from elsewhere is kept.
    // The test has to come before destination_ is reset.
    if (auto* body = gameObject().getComponent<engine::Rigidbody>();
        body && !body->isKinematic && destination_)
        halt(*body);
    destination_.reset();
    route_.clear();
}

void PlayerMotor::halt(engine::Rigidbody& body) {
    haltWalk(body);
}

} // namespace kits::shooter

#include "kits/vehicles/AIDriver.h"

#include "engine/meta/TypeBuilder.h"
#include "kits/vehicles/Steering.h"
#include "kits/vehicles/VehicleController.h"

namespace kits::vehicles {

void AIDriver::describe(engine::meta::TypeBuilder<AIDriver>& t) {
    t.computed<bool>(
         "enabled", [](AIDriver& d) { return d.enabled(); },
         [](AIDriver& d, bool on) { d.setEnabled(on); })
        .field("waypoints", &AIDriver::waypoints)
        .field("reachDistance", &AIDriver::reachDistance)
        .field("loop", &AIDriver::loop)
        .field("currentWaypoint", &AIDriver::currentWaypoint)
        .property("finished", &AIDriver::finished)
        .property("stopped", &AIDriver::stopped)
        .op("Stop", &AIDriver::stop);
}

void AIDriver::stop() {
    stopped_ = true;
    release();
}

void AIDriver::onDisable() {
    release();
}

void AIDriver::update() {
    if (stopped_ || finished_)
        return;
    auto* controller = gameObject().getComponent<VehicleController>();
    if (!controller || !controller->enabled())
        return;
    engine::GameObject* waypoint = nextWaypoint();
    if (!waypoint) {
        release();
        return;
    }
    const engine::Vec3 goal = waypoint->transform().position();
    if (plannedFor_ != currentWaypoint || plannedObject_ != waypoint) {
        route_.plan(world(), transform().position(), goal, kRouteClearance);
        plannedFor_ = currentWaypoint;
        plannedObject_ = waypoint;
    }
    const RouteFollower::Aim aim = route_.aim(transform().position(), goal, kRoutePassDistance);
    const DriveInput in =
        steerToward(transform(), aim.point, controller->maxSpeed, aim.distanceLeft);
    controller->throttle = in.throttle;
    controller->steer = in.steer;
}

engine::GameObject* AIDriver::nextWaypoint() {
    // Bounded by one pass over the list, so a looping list of vanished waypoints cannot spin.
    for (std::size_t tries = 0; tries <= waypoints.size(); ++tries) {
        if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size())) {
            if (!loop || waypoints.empty() || currentWaypoint < 0) {
                finished_ = true;
                return nullptr;
            }
            currentWaypoint = 0;
        }
        engine::GameObject* waypoint = waypoints[static_cast<std::size_t>(currentWaypoint)].get();
        if (waypoint && groundDistance(transform().position(), waypoint->transform().position()) >
                            reachDistance)
            return waypoint;
        if (!advance())
            return nullptr;
    }
    return nullptr;
}

bool AIDriver::advance() {
    ++currentWaypoint;
    if (currentWaypoint < static_cast<int>(waypoints.size()))
        return true;
    if (loop) {
        currentWaypoint = 0;
        return true;
    }
    finished_ = true;
    return false;
}

void AIDriver::release() {
    if (auto* controller = gameObject().getComponent<VehicleController>()) {
        controller->throttle = 0.f;
        controller->steer = 0.f;
    }
}

} // namespace kits::vehicles

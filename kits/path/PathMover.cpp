/*
 * Spends each frame's travel distance along the waypoint list. Each pass of update asks target for
 * a live point, lets stepToward use up the distance, and on arrival calls advance and carries the
 * rest on to the next point. The shared state is currentWaypoint and finished_; once finished_ is
 * set, update does nothing more.
 */
#include "kits/path/PathMover.h"

#include "engine/loop/Engine.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

namespace kits::path {

namespace {
// Closer than this on the ground the mover does not turn to face a point.
constexpr float reachEpsilon = 1e-4f;
// Waypoints passed in one frame at most, so a list of points on top of each other cannot spin.
constexpr int maxPointsPerFrame = 8;
} // namespace

void PathMover::describe(engine::meta::TypeBuilder<PathMover>& t) {
    t.field("waypoints", &PathMover::waypoints)
        .field("speed", &PathMover::speed)
        .field("loop", &PathMover::loop)
        .field("currentWaypoint", &PathMover::currentWaypoint)
        .property("paused", &PathMover::paused)
        .property("finished", &PathMover::finished)
        .op("Pause", &PathMover::Pause)
        .op("Resume", &PathMover::Resume);
}

void PathMover::update() {
    if (paused_ || finished_ || speed <= 0.f)
        return;
    float step = speed * static_cast<float>(engine::run().time().deltaTime);
    // With a step of 2 and a point 0.5 away, 1.5 goes on to the next point. Distance left after
    // the last allowed pass is dropped.
    for (int i = 0; i < maxPointsPerFrame && !finished_; ++i) {
        engine::GameObject* point = target();
        if (!point)
            return;
        const float left = stepToward(*point, step);
        if (left < 0.f)
            return;
        advance();
        step = left;
    }
}

float PathMover::stepToward(const engine::GameObject& waypoint, float step) {
    engine::Transform& self = transform();
    const engine::Vec3 here = self.position();
    const engine::Vec3 way = waypoint.transform().position() - here;
    const float distance = glm::length(way);
    const engine::Vec3 flat(way.x, 0.f, way.z);
    if (glm::length(flat) > reachEpsilon)
        self.lookAt(here + flat);
    if (distance <= step) {
        self.setPosition(here + way);
        return step - distance;
    }
    // Here distance is greater than step, which is not negative, so the division is never by zero.
    self.setPosition(here + way * (step / distance));
    return -1.f;
}

engine::GameObject* PathMover::target() {
    // When looping over waypoints that are all gone, finished_ stays false; the bound on tries
    // ends the search, and the next update searches again.
    for (std::size_t tries = 0; tries <= waypoints.size(); ++tries) {
        if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size())) {
            finished_ = true;
            return nullptr;
        }
        if (engine::GameObject* point = waypoints[static_cast<std::size_t>(currentWaypoint)].get())
            return point;
        advance();
        if (finished_)
            return nullptr;
    }
    return nullptr;
}

void PathMover::advance() {
    ++currentWaypoint;
    if (currentWaypoint < static_cast<int>(waypoints.size()))
        return;
    if (loop && !waypoints.empty())
        currentWaypoint = 0;
    else {
        // Of three points, index 2 steps to 3 and is set back to 2, so it stays on the last point.
        currentWaypoint = static_cast<int>(waypoints.size()) - 1;
        finished_ = true;
    }
}

} // namespace kits::path

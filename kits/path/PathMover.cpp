/*
 * Spends each frame's travel distance along the waypoint list. The update asks for the current
 * live point, steps toward it and, on arrival, advances the index and carries the unused distance
 * on to the next point. The index and the finished flag are shared by these steps, and the flag
 * ends both the loop within a frame and the updates after it. Resume clears only the pause, so it
 * does not restart a finished path.
 */
#include "kits/path/PathMover.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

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
        .help("the objects it heads for in turn")
        .field("speed", &PathMover::speed)
        .help("metres a second of game time along the path")
        .field("loop", &PathMover::loop)
        .help("starts over at the first point after the last")
        .field("currentWaypoint", &PathMover::currentWaypoint)
        .help("the index of the point it heads for now")
        .property("paused", &PathMover::paused)
        .help("held where it stands until Resume")
        .property("finished", &PathMover::finished)
        .help("the last point was reached and it does not loop")
        .op("Pause", &PathMover::Pause)
        .help("holds it where it stands")
        .op("Resume", &PathMover::Resume)
        .help("moves on after a Pause");
}

void PathMover::update() {
    if (paused_ || finished_ || speed <= 0.f)
        return;
    float step = speed * static_cast<float>(engine::runTime().deltaTime);
    // Carrying the remainder keeps the speed even across corners. At 1.5 metres a second and a 0.1
    // second frame the step is 0.15; a point 0.1 away leaves 0.05 for the next one.
    for (int i = 0; i < maxPointsPerFrame && !finished_; ++i) {
        engine::GameObject* point = target();
        if (!point)
            return;
        const float left = stepToward(*point, step);
        // Zero counts as arrival, so a point reached exactly still advances the index.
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
    // Height is left out of the facing, so the object does not pitch on slopes, though it still
    // moves along the full three-dimensional way.
    const engine::Vec3 flat(way.x, 0.f, way.z);
    if (glm::length(flat) > reachEpsilon)
        self.lookAt(here + flat);
    // This also takes a distance of zero, so the division below always has a distance greater than
    // the step.
    if (distance <= step) {
        self.setPosition(here + way);
        return step - distance;
    }
    self.setPosition(here + way * (step / distance));
    return -1.f;
}

engine::GameObject* PathMover::target() {
    // The bound stops the search when looping over a list whose objects are all gone. The result
    // is then null without finishing, so the next frame searches again.
    for (std::size_t tries = 0; tries <= waypoints.size(); ++tries) {
        // An empty list, or an index set outside the list, finishes the path.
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
        // The index stays on the last point rather than one past the end. The caller target() has
        // already checked the index, so the list is not empty here.
        currentWaypoint = static_cast<int>(waypoints.size()) - 1;
        finished_ = true;
    }
}

} // namespace kits::path

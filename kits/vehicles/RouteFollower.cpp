/*
 * Plans a way to a goal as a list of points and then hands out the one to steer for. plan() fills
 * points_ from the road graph or leaves it empty, which means a straight drive; aim() moves next_
 * forward through the list and falls back to the goal once it is used up. The goal is not stored,
 * so aim() must be given the one that was planned for.
 */
#include "kits/vehicles/RouteFollower.h"

#include "engine/physics/Queries.h"
#include "kits/vehicles/RoadGraph.h"
#include "kits/vehicles/Steering.h"

#include <algorithm>
#include <cmath>

namespace kits::vehicles {

namespace {
constexpr float kLookHeight = 1.f;
// A face whose normal points up at least this much is a slope to drive or walk up (a ramp, a
// walkway), not a wall in the way.
constexpr float kClimbable = 0.5f;

engine::Vec3 flatDirection(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d{to.x - from.x, 0.f, to.z - from.z};
    const float length = glm::length(d);
    // Points that coincide give a zero vector instead of a division by zero; in aim() that makes
    // the dot product 0, the same as a sharp corner.
    return length > 1e-5f ? d / length : engine::Vec3(0.f);
}
} // namespace

bool RouteFollower::wayIsClear(engine::Vec3 from, engine::Vec3 to, float halfWidth) {
    const engine::Vec3 start{from.x, from.y + kLookHeight, from.z};
    const engine::Vec3 end{to.x, from.y + kLookHeight, to.z};
    const float length = groundDistance(start, end);
    // The negated test also returns here for a NaN length, before a ray is cast.
    if (!(length > 1e-4f))
        return true;
    const engine::Vec3 along = flatDirection(start, end);
    const engine::Vec3 side{along.z, 0.f, -along.x};
    // Each hit on a ray is looked at, not just the nearest, so a ramp cannot hide a wall behind
    // it.
    for (const float offset : {0.f, halfWidth, -halfWidth})
        for (const engine::physics::RaycastHit& hit :
             engine::physics::raycastAll(start + side * offset, along, length))
            if (hit.normal.y < kClimbable)
                return false;
    return true;
}

void RouteFollower::plan(engine::World& world, engine::Vec3 from, engine::Vec3 to, float halfWidth,
                         bool byRoads) {
    clear();
    halfWidth_ = halfWidth;
    RoadGraph* roads = RoadGraph::find(world);
    if (!roads || (!byRoads && wayIsClear(from, to, halfWidth)))
        return;
    points_ = roads->route(from, to);
    if (!points_.empty())
        points_.pop_back(); // the goal itself is aimed at on its own
}

void RouteFollower::clear() {
    points_.clear();
    next_ = 0;
}

float RouteFollower::lengthAfter(std::size_t index, engine::Vec3 goal) const {
    float length = 0.f;
    for (std::size_t i = index; i < points_.size(); ++i)
        length += groundDistance(points_[i], i + 1 < points_.size() ? points_[i + 1] : goal);
    return length;
}

RouteFollower::Aim RouteFollower::aim(engine::Vec3 position, engine::Vec3 goal,
                                      float passDistance) {
    while (next_ < points_.size() && groundDistance(position, points_[next_]) <= passDistance) {
        ++next_;
        // The rays are cast when a point has just been passed, not on each call. Jumping to the
        // end of the list also ends this loop.
        if (wayIsClear(position, goal, halfWidth_))
            next_ = points_.size();
    }
    if (next_ >= points_.size())
        return {goal, groundDistance(position, goal), true};
    const engine::Vec3 point = points_[next_];
    const engine::Vec3 after = next_ + 1 < points_.size() ? points_[next_ + 1] : goal;
    // Slow for a corner, not for a junction driven straight over.
    const float straightness =
        std::max(glm::dot(flatDirection(position, point), flatDirection(point, after)), 0.f);
    // With the point 10 m off and 40 m of route after it, going straight on gives 50 m, a 45
    // degree bend 10 + 0.5 * 40 = 30 m, and a right angle 10 m.
    const float left =
        groundDistance(position, point) + straightness * straightness * lengthAfter(next_, goal);
    return {point, left, false};
}

} // namespace kits::vehicles

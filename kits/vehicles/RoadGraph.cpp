#include "kits/vehicles/RoadGraph.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "kits/vehicles/Steering.h"

#include <algorithm>
#include <limits>
#include <queue>

namespace kits::vehicles {

namespace {
constexpr float kFar = std::numeric_limits<float>::infinity();
// A metre off the roads counts as this many on them: the way onto the roads is short and
// straight, not a dash across blocks to a far lane.
constexpr float kOffRoadWeight = 4.f;
// Distances this close count as equal.
constexpr float kTie = 0.01f;

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0.f, v.z};
}
} // namespace

void RoadLane::describe(engine::meta::TypeBuilder<RoadLane>& t) {
    t.field("from", &RoadLane::from)
        .help("the point the lane starts at, by its place in the points")
        .field("to", &RoadLane::to)
        .help("the point the lane ends at");
}

void RoadGraph::describe(engine::meta::TypeBuilder<RoadGraph>& t) {
    t.field("points", &RoadGraph::points)
        .help("the junctions, in the object's local space")
        .field("lanes", &RoadGraph::lanes)
        .help("the directed lanes between junctions; a two-way street has one each way");
}

RoadGraph* RoadGraph::find(engine::World& world) {
    return world.findFirst<RoadGraph>(true);
}

bool RoadGraph::usable(const RoadLane& lane) const {
    const int n = static_cast<int>(points.size());
    return lane.from >= 0 && lane.from < n && lane.to >= 0 && lane.to < n && lane.from != lane.to;
}

// The nearest point on any lane, measured on the ground plane.
RoadGraph::Spot RoadGraph::nearest(engine::Vec3 p, const std::vector<engine::Vec3>& world) const {
    Spot best;
    float bestDistance = kFar;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (!usable(lanes[i]))
            continue;
        const Spot spot = onLane(static_cast<int>(i), p, world);
        const float d = groundDistance(p, spot.point);
        if (d < bestDistance) {
            bestDistance = d;
            best = spot;
        }
    }
    return best;
}

// The point of a lane nearest to `p` on the ground plane.
RoadGraph::Spot RoadGraph::onLane(int lane, engine::Vec3 p,
                                  const std::vector<engine::Vec3>& world) const {
    const RoadLane& l = lanes[static_cast<std::size_t>(lane)];
    const engine::Vec3 a = world[static_cast<std::size_t>(l.from)];
    const engine::Vec3 b = world[static_cast<std::size_t>(l.to)];
    const engine::Vec3 ab = flat(b - a);
    const float length = glm::length(ab);
    const float along =
        length > 0.f ? std::clamp(glm::dot(flat(p - a), ab) / length, 0.f, length) : 0.f;
    const engine::Vec3 q = length > 0.f ? a + (b - a) * (along / length) : a;
    return {lane, along, q};
}

// Cost to reach `target` from every point by lanes, and the point after each on that way.
void RoadGraph::costsTo(int target, const std::vector<engine::Vec3>& world,
                        std::vector<float>& cost, std::vector<int>& next) const {
    cost.assign(points.size(), kFar);
    next.assign(points.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<std::size_t>(target)] = 0.f;
    open.push({0.f, target});
    while (!open.empty()) {
        const auto [c, node] = open.top();
        open.pop();
        if (c > cost[static_cast<std::size_t>(node)])
            continue;
        for (const RoadLane& lane : lanes) {
            if (!usable(lane) || lane.to != node)
                continue;
            const auto back = static_cast<std::size_t>(lane.from);
            const float step = groundDistance(world[back], world[static_cast<std::size_t>(node)]);
            if (c + step < cost[back]) {
                cost[back] = c + step;
                next[back] = node;
                open.push({cost[back], lane.from});
            }
        }
    }
}

std::vector<engine::Vec3> RoadGraph::route(engine::Vec3 from, engine::Vec3 to) const {
    std::vector<engine::Vec3> world;
    world.reserve(points.size());
    for (const engine::Vec3& p : points)
        world.push_back(transform().transformPoint(p));
    const Spot nearestGoal = nearest(to, world);
    if (nearestGoal.lane < 0)
        return {to};
    // Every lane as near the goal as the nearest (a junction's lanes, both ways of a street)
    // is a way to end; the one that makes the whole drive shortest wins.
    const float goalDistance = groundDistance(to, nearestGoal.point);
    Plan best;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (!usable(lanes[i]))
            continue;
        const Spot goal = onLane(static_cast<int>(i), to, world);
        if (groundDistance(to, goal.point) > goalDistance + kTie)
            continue;
        const Plan plan = planTo(goal, from, world);
        if (plan.total < best.total)
            best = plan;
    }
    if (best.start.lane < 0)
        return {to}; // the roads do not join up: straight for it
    std::vector<engine::Vec3> out;
    auto add = [&out](engine::Vec3 p) {
        if (out.empty() || groundDistance(out.back(), p) > kTie)
            out.push_back(p); // a junction reached where the way onto the roads ends is one point
    };
    add(best.start.point);
    for (const engine::Vec3& p : best.nodes)
        add(p);
    add(best.goal.point);
    out.push_back(to);
    return out;
}

// The best way from `from` onto the roads and along them to `goal`.
RoadGraph::Plan RoadGraph::planTo(const Spot& goal, engine::Vec3 from,
                                  const std::vector<engine::Vec3>& world) const {
    const RoadLane& last = lanes[static_cast<std::size_t>(goal.lane)];
    const float laneLength = groundDistance(world[static_cast<std::size_t>(last.from)],
                                            world[static_cast<std::size_t>(last.to)]);
    // A goal at the lane's end is its end point: no need to drive the lane to get there.
    const bool atEnd = goal.along >= laneLength - kTie;
    const int target = atEnd ? last.to : last.from;
    const float tail = atEnd ? 0.f : goal.along;
    std::vector<float> cost;
    std::vector<int> next;
    costsTo(target, world, cost, next);

    // The way onto the roads that makes the whole drive shortest, not merely the nearest lane.
    Plan plan;
    plan.goal = goal;
    bool sameLane = false;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        if (!usable(lanes[i]))
            continue;
        const Spot spot = onLane(static_cast<int>(i), from, world);
        const float reach = groundDistance(from, spot.point) * kOffRoadWeight;
        const auto end = static_cast<std::size_t>(lanes[i].to);
        float total = reach + groundDistance(spot.point, world[end]) + cost[end] + tail;
        const bool ahead = static_cast<int>(i) == goal.lane && spot.along <= goal.along;
        if (ahead)
            total = reach + goal.along - spot.along;
        if (total < plan.total) {
            plan.total = total;
            plan.start = spot;
            sameLane = ahead;
        }
    }
    if (plan.start.lane < 0 || sameLane)
        return plan;
    for (int node = lanes[static_cast<std::size_t>(plan.start.lane)].to; node >= 0;
         node = next[static_cast<std::size_t>(node)]) {
        plan.nodes.push_back(world[static_cast<std::size_t>(node)]);
        if (node == target)
            break;
    }
    if (atEnd && !plan.nodes.empty())
        plan.nodes.pop_back(); // it is the goal point itself
    return plan;
}

} // namespace kits::vehicles

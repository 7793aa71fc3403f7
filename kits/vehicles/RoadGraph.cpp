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

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0.f, v.z};
}
} // namespace

void RoadLane::describe(engine::meta::TypeBuilder<RoadLane>& t) {
    t.field("from", &RoadLane::from).field("to", &RoadLane::to);
}

void RoadGraph::describe(engine::meta::TypeBuilder<RoadGraph>& t) {
    t.field("points", &RoadGraph::points).field("lanes", &RoadGraph::lanes);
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
        const RoadLane& lane = lanes[i];
        if (!usable(lane))
            continue;
        const engine::Vec3 a = world[static_cast<std::size_t>(lane.from)];
        const engine::Vec3 b = world[static_cast<std::size_t>(lane.to)];
        const engine::Vec3 ab = flat(b - a);
        const float length = glm::length(ab);
        const float along =
            length > 0.f ? std::clamp(glm::dot(flat(p - a), ab) / length, 0.f, length) : 0.f;
        const engine::Vec3 q = length > 0.f ? a + (b - a) * (along / length) : a;
        const float d = groundDistance(p, q);
        if (d < bestDistance) {
            bestDistance = d;
            best = {static_cast<int>(i), along, q};
        }
    }
    return best;
}

std::vector<engine::Vec3> RoadGraph::route(engine::Vec3 from, engine::Vec3 to) const {
    std::vector<engine::Vec3> world;
    world.reserve(points.size());
    for (const engine::Vec3& p : points)
        world.push_back(transform().transformPoint(p));
    const Spot start = nearest(from, world);
    const Spot goal = nearest(to, world);
    if (start.lane < 0 || goal.lane < 0)
        return {to};
    const RoadLane& first = lanes[static_cast<std::size_t>(start.lane)];
    const RoadLane& last = lanes[static_cast<std::size_t>(goal.lane)];
    if (start.lane == goal.lane && goal.along >= start.along)
        return {start.point, goal.point, to}; // down the same lane

    // Dijkstra from the end of the start lane to the start of the goal lane.
    const std::size_t n = points.size();
    std::vector<float> cost(n, kFar);
    std::vector<int> previous(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const auto origin = static_cast<std::size_t>(first.to);
    cost[origin] = groundDistance(start.point, world[origin]);
    open.push({cost[origin], first.to});
    while (!open.empty()) {
        const auto [c, node] = open.top();
        open.pop();
        if (c > cost[static_cast<std::size_t>(node)])
            continue;
        for (const RoadLane& lane : lanes) {
            if (!usable(lane) || lane.from != node)
                continue;
            const auto next = static_cast<std::size_t>(lane.to);
            const float step = groundDistance(world[static_cast<std::size_t>(node)], world[next]);
            if (c + step < cost[next]) {
                cost[next] = c + step;
                previous[next] = node;
                open.push({cost[next], lane.to});
            }
        }
    }
    const auto entry = static_cast<std::size_t>(last.from);
    if (cost[entry] == kFar)
        return {to}; // the roads do not join up: straight for it
    std::vector<engine::Vec3> out{start.point};
    std::vector<engine::Vec3> middle;
    for (int node = last.from; node >= 0; node = previous[static_cast<std::size_t>(node)])
        middle.push_back(world[static_cast<std::size_t>(node)]);
    out.insert(out.end(), middle.rbegin(), middle.rend());
    out.push_back(goal.point);
    out.push_back(to);
    return out;
}

} // namespace kits::vehicles

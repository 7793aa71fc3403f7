#pragma once
// The city's roads as data: points (junctions, in the object's local space) and lanes, each a
// directed edge from one point to another (a two-way street has a lane each way). Drivers ask
// it for a route: onto a lane, along the lanes to the road point nearest to the goal, then on
// to the goal itself, the whole way as short as the lanes allow.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <limits>
#include <vector>

namespace kits::vehicles {

struct RoadLane {
    int from = 0;
    int to = 0;
    static void describe(engine::meta::TypeBuilder<RoadLane>& t);
};

class RoadGraph : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<RoadGraph>& t);

    std::vector<engine::Vec3> points;
    std::vector<RoadLane> lanes;

    // The active road graph of the world's scenes, if any.
    static RoadGraph* find(engine::World& world);

    // World points to head for in turn, the last one `to`. Lanes with a point out of range
    // are left out; with no usable lane the route is `to` alone.
    std::vector<engine::Vec3> route(engine::Vec3 from, engine::Vec3 to) const;

  private:
    struct Spot {
        int lane = -1;   // the lane it lies on
        float along = 0; // from the lane's start, in metres
        engine::Vec3 point{0.f};
    };
    struct Plan {
        Spot start, goal;
        std::vector<engine::Vec3> nodes; // the junctions between
        float total = std::numeric_limits<float>::infinity();
    };
    Plan planTo(const Spot& goal, engine::Vec3 from, const std::vector<engine::Vec3>& world) const;
    Spot nearest(engine::Vec3 p, const std::vector<engine::Vec3>& world) const;
    Spot onLane(int lane, engine::Vec3 p, const std::vector<engine::Vec3>& world) const;
    void costsTo(int target, const std::vector<engine::Vec3>& world, std::vector<float>& cost,
                 std::vector<int>& next) const;
    bool usable(const RoadLane& lane) const;
};

} // namespace kits::vehicles

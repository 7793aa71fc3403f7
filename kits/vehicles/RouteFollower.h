#pragma once
// The way a driver without hands on the controls (driveTo, the AI driver) follows to a goal:
// straight for it when nothing solid stands on the straight way there (so a drive down one
// street is a straight line), otherwise the road graph's route (the shortest way by lanes
// from the nearest road point, then on to the goal). With no road graph in the scene it is
// always the straight way.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"

#include <cstddef>
#include <vector>

namespace kits::vehicles {

// Half the width a straight way must leave clear (a car is 2 m wide), and how near a route
// point must come before the next one is taken.
inline constexpr float kRouteClearance = 1.5f;
inline constexpr float kRoutePassDistance = 5.f;

class RouteFollower {
  public:
    struct Aim {
        engine::Vec3 point{0.f};
        float distanceLeft = 0.f; // how far the driver may still go before it must be slow
        bool final = true;        // the goal itself
    };

    // Plans from `from` to `to`; `halfWidth` is half the width the way must leave clear. With
    // `byRoads`, the road graph's route even where the straight way looks clear (a driver
    // that ran into something on it).
    void plan(engine::World& world, engine::Vec3 from, engine::Vec3 to, float halfWidth,
              bool byRoads = false);
    void clear();
    bool onRoads() const { return next_ < points_.size(); }

    // The point to head for from `position`, after passing the route points within
    // `passDistance`; a point passed with the goal in clear view ends the route early.
    Aim aim(engine::Vec3 position, engine::Vec3 goal, float passDistance);

    // Whether the straight way from `from` to `to` meets no wall (a solid face steeper than a
    // ramp), along the middle and both sides of something `halfWidth` wide, a metre above
    // `from`.
    static bool wayIsClear(engine::Vec3 from, engine::Vec3 to, float halfWidth);

  private:
    float lengthAfter(std::size_t index, engine::Vec3 goal) const;

    std::vector<engine::Vec3> points_; // the route without the goal
    std::size_t next_ = 0;
    float halfWidth_ = 1.f;
};

} // namespace kits::vehicles

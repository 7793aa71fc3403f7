#pragma once
// How a driver without hands on the controls (the AI driver, driveTo) heads for a point: the
// throttle and steering a player would give. Distances are measured on the ground plane.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"

namespace kits::vehicles {

struct DriveInput {
    float throttle = 0.f;
    float steer = 0.f;
};

// Horizontal distance from `from` to `to` (height is ignored: a road climbs).
float groundDistance(engine::Vec3 from, engine::Vec3 to);

// Signed turn in degrees from the vehicle's heading to the point (positive: to the right).
float headingError(const engine::Transform& vehicle, engine::Vec3 point);

// Full throttle on the open road, easing off near the point and while turning hard, so the
// turning circle stays inside the distance left and the vehicle never orbits its goal.
DriveInput steerToward(const engine::Transform& vehicle, engine::Vec3 point, float maxSpeed);
// The same, easing off by `distanceLeft` (the way still to go at speed) instead of the
// distance to the point: a route point passed on the way is not a place to stop.
DriveInput steerToward(const engine::Transform& vehicle, engine::Vec3 point, float maxSpeed,
                       float distanceLeft);

} // namespace kits::vehicles

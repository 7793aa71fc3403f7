/*
 * Turns a vehicle's pose and a target point into throttle and steering, without keeping any state
 * between calls. headingError() gives the signed angle that sets the steering and also cuts the
 * speed in turns. The distance left sets how early the throttle eases off; the shorter
 * steerToward() uses the distance to the point itself.
 */
#include "kits/vehicles/Steering.h"

#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace kits::vehicles {

namespace {
constexpr float kFullLockAngle = 30.f; // degrees of heading error that ask for full steering
constexpr float kApproachRate = 0.5f;  // wanted speed per metre left, per second
constexpr float kMinThrottle = 0.05f;  // keeps creeping forward when very close
constexpr float kTurningSlowdown = 0.25f;
} // namespace

float groundDistance(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    return std::sqrt(d.x * d.x + d.z * d.z);
}

float headingError(const engine::Transform& vehicle, engine::Vec3 point) {
    engine::Vec3 to = point - vehicle.position();
    engine::Vec3 fwd = vehicle.forward();
    to.y = 0.f;
    fwd.y = 0.f;
    // A point directly above or below, or a vehicle pointing straight up or down, has no usable
    // direction on the ground, so no turn is asked for.
    if (glm::length(to) < 1e-5f || glm::length(fwd) < 1e-5f)
        return 0.f;
    const float cross = fwd.z * to.x - fwd.x * to.z; // up component of fwd x to
    const float dot = fwd.x * to.x + fwd.z * to.z;
    return std::atan2(cross, dot) * engine::math::kRadToDeg;
}

DriveInput steerToward(const engine::Transform& vehicle, engine::Vec3 point, float maxSpeed) {
    return steerToward(vehicle, point, maxSpeed, groundDistance(vehicle.position(), point));
}

DriveInput steerToward(const engine::Transform& vehicle, engine::Vec3 point, float maxSpeed,
                       float distanceLeft) {
    const float error = headingError(vehicle, point);
    DriveInput in;
    // An error of 15 degrees gives half steering; from 30 degrees on it is full.
    in.steer = std::clamp(error / kFullLockAngle, -1.f, 1.f);
    // Leaves the throttle at 0 and keeps the division by maxSpeed below from meeting zero.
    if (maxSpeed <= 0.f)
        return in;
    const float distance = distanceLeft;
    const float alignment = std::max(std::cos(error * engine::math::kDegToRad), kTurningSlowdown);
    // At maxSpeed 20 with 10 m left and no error, wanted is 5 and the throttle 0.25; a 90 degree
    // error quarters that to 0.0625.
    const float wanted = std::min(maxSpeed, distance * kApproachRate) * alignment;
    in.throttle = std::clamp(wanted / maxSpeed, kMinThrottle, 1.f);
    return in;
}

} // namespace kits::vehicles

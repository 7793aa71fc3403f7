#include "engine/core/Math.h"

#include <algorithm>

namespace engine::math {

Vec3 toEuler(const Quat& q) {
    // Decompose R = Ry * Rx * Rz (column vectors); m[c][r] in glm's column-major layout.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = std::clamp(-m[2][1], -1.f, 1.f);
    float x = std::asin(sinX);
    float y = 0.f;
    float z = 0.f;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

Quat lookRotation(Vec3 direction, Vec3 upHint) {
    if (glm::length(direction) < 1e-6f)
        return identity();
    const Vec3 f = glm::normalize(direction);
    Vec3 r = glm::cross(upHint, f);
    if (glm::length(r) < 1e-6f)
        r = glm::cross(Vec3(1.f, 0.f, 0.f), f);
    if (glm::length(r) < 1e-6f)
        r = glm::cross(Vec3(0.f, 0.f, 1.f), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

} // namespace engine::math

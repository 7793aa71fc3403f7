#pragma once
// Vector and rotation math on glm, with the engine's conventions: left-handed axes
// (+X right, +Y up, +Z forward), Euler angles in degrees applied Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

inline Vec3 forward() {
    return {0.f, 0.f, 1.f};
}
inline Vec3 right() {
    return {1.f, 0.f, 0.f};
}
inline Vec3 up() {
    return {0.f, 1.f, 0.f};
}

inline Quat identity() {
    return Quat(1.f, 0.f, 0.f, 0.f);
}

inline Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

// Z first, then X, then Y: q = qy * qx * qz.
inline Quat fromEuler(Vec3 degrees) {
    return angleAxis(degrees.y, up()) * angleAxis(degrees.x, right()) *
           angleAxis(degrees.z, forward());
}

// Wraps an angle into [0, 360).
inline float wrapDegrees(float a) {
    float r = std::fmod(a, 360.f);
    if (r < 0.f)
        r += 360.f;
    if (r >= 360.f)
        r -= 360.f;
    return r;
}

Vec3 toEuler(const Quat& q);

// The rotation whose forward axis points along `direction`, with `upHint` kept as up.
Quat lookRotation(Vec3 direction, Vec3 upHint = up());

inline float distance(Vec3 a, Vec3 b) {
    return glm::length(a - b);
}

inline bool nearlyEqual(float a, float b, float eps = 1e-4f) {
    return std::fabs(a - b) <= eps;
}

} // namespace math
} // namespace engine

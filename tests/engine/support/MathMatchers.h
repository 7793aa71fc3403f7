#pragma once
// Approximate comparisons of vectors and rotations for tests.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine::test {

inline std::string str(Vec3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ")";
}

inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    if (glm::length(a - b) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << str(a) << " is not near " << str(b);
}

// Rotations are equal when they turn every vector the same way (q and -q included).
inline ::testing::AssertionResult sameRotation(Quat a, Quat b, float eps = 1e-4f) {
    if (std::fabs(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.f) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ: " << str(math::toEuler(a)) << " vs " << str(math::toEuler(b));
}

} // namespace engine::test

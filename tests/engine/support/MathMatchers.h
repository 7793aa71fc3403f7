#pragma once
// Approximate comparisons of vectors and rotations for tests.

#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine::test {

// Appended piece by piece: GCC 12 at -O2 warns falsely (-Wrestrict) on "(" + std::string.
inline std::string str(Vec3 v) {
    std::string s = "(";
    s += std::to_string(v.x);
    s += ", ";
    s += std::to_string(v.y);
    s += ", ";
    s += std::to_string(v.z);
    s += ")";
    return s;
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

/*
 * Checks conversions between Euler angles in degrees and quaternions, angle wrapping, and the
 * rotation that looks along a direction. Euler vectors hold pitch, yaw and roll in x, y and z, and
 * come back wrapped into 0 up to 360. Angles are compared only where they are unique; elsewhere
 * the rotations themselves are compared.
 */
#include "engine/core/Math.h"

#include "tests/engine/support/MathMatchers.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using test::near;
using test::sameRotation;
using test::str;

TEST(Math, EulerAnglesSurviveARoundTripThroughAQuaternion) {
    // Each pitch here lies within 85 degrees of level (275 is -85). Past 90 the same rotation has
    // a second set of angles, and the round trip could return that one instead.
    const Vec3 cases[] = {
        {0, 0, 0},       {0, 90, 0},     {30, 0, 0},  {0, 0, 45},      {10, 20, 30},
        {300, 200, 100}, {45, 315, 270}, {85, 10, 5}, {275, 179, 359}, {0, 359.5f, 0},
    };
    for (Vec3 e : cases) {
        SCOPED_TRACE(str(e));
        EXPECT_TRUE(near(math::toEuler(math::fromEuler(e)), e, 2e-3f));
    }
}

TEST(Math, AnglesOutsideTheRangeComeBackWrapped) {
    EXPECT_TRUE(near(math::toEuler(math::fromEuler({-30, -90, 370})), {330, 270, 10}, 2e-3f));
    struct Case {
        float in, out;
    };
    // Whole turns drop out: 720.5 loses two and leaves 0.5. An input of 360 must give 0, so the
    // upper end is not part of the range.
    const Case wraps[] = {{0, 0},         {360, 0},  {-90, 270},
                          {720.5f, 0.5f}, {-360, 0}, {359.9f, 359.9f}};
    for (const Case& c : wraps)
        EXPECT_NEAR(math::wrapDegrees(c.in), c.out, 1e-3f) << c.in;
}

TEST(Math, QuaternionsSurviveARoundTripThroughEulerAnglesEvenAtGimbalLock) {
    const Quat cases[] = {
        math::identity(),
        math::angleAxis(90, {1, 0, 0}),  // pitch straight down: gimbal lock
        math::angleAxis(-90, {1, 0, 0}), // straight up
        math::angleAxis(90, {1, 0, 0}) * math::angleAxis(30, {0, 0, 1}),
        math::angleAxis(37, glm::normalize(Vec3(1, 2, 3))),
        math::angleAxis(200, glm::normalize(Vec3(-1, 0.5f, 0.25f))),
        Quat(0.f, 0.f, 1.f, 0.f), // a half turn about Y, written as a raw quaternion
    };
    for (const Quat& q : cases) {
        SCOPED_TRACE(str(math::toEuler(q)));
        // At a pitch of 90 degrees yaw and roll turn about the same axis, so many angle pairs
        // describe one rotation. Comparing angles would fail there.
        EXPECT_TRUE(sameRotation(math::fromEuler(math::toEuler(q)), q));
    }
}

TEST(Math, EulerAnglesApplyRollThenPitchThenYaw) {
    const Quat q = math::fromEuler({30, 60, 10});
    // A quaternion product applies its rightmost factor first, so the roll about forward comes
    // first and the yaw about up comes last.
    const Quat byHand = math::angleAxis(60, math::up()) * math::angleAxis(30, math::right()) *
                        math::angleAxis(10, math::forward());
    EXPECT_TRUE(sameRotation(q, byHand));
    EXPECT_TRUE(near(math::fromEuler({0, 90, 0}) * math::forward(), math::right()))
        << "yaw turns right";
}

TEST(Math, LookRotationPointsForwardAlongTheDirectionAndKeepsUp) {
    struct Case {
        Vec3 direction, upHint, up;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 1, 0}},
        {{3, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {{1, 1, 0}, {0, 1, 0}, glm::normalize(Vec3(-1, 1, 0))},
        {{0, 1, 0}, {0, 0, 1}, {0, 0, 1}},
        {{0, -2, 0}, {0, 1, 0}, {}}, // along the hint: any up at right angles
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(str(c.direction));
        const Quat q = math::lookRotation(c.direction, c.upHint);
        EXPECT_TRUE(near(q * math::forward(), glm::normalize(c.direction)));
        const Vec3 up = q * math::up();
        EXPECT_NEAR(glm::dot(up, glm::normalize(c.direction)), 0.f, 1e-5f);
        // The zero-length entry marks the case with no single right answer, where only the right
        // angle and unit length are checked.
        if (glm::length(c.up) > 0.f) {
            EXPECT_TRUE(near(up, c.up));
        }
        EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    }
    // A zero vector cannot be normalized, so this input needs its own result.
    EXPECT_TRUE(sameRotation(math::lookRotation({0, 0, 0}), math::identity()))
        << "no direction: no turn";
}

} // namespace
} // namespace engine

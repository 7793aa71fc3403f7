// Headless walking of the on-foot player.
#include "kits/shooter/PlayerMotor.h"
#include "engine/meta/TypeInfo.h"
#include "engine/physics/PhysicsGround.h"
#include "engine/physics/Rigidbody.h"
#include "kits/vehicles/RoadGraph.h"
#include "tests/kits/shooter/ShooterFixture.h"

#include <glm/geometric.hpp>

#include <span>

namespace kits::test {
namespace {

using engine::Vec3;
using shooter::PlayerMotor;

float groundDistance(Vec3 a, Vec3 b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

class PlayerMotorTest : public ShooterFixture {
  protected:
    // The rig's body on flat ground at height 0, under gravity.
    PlayerMotorTest() {
        spawn("Ground").addComponent<engine::PhysicsGround>();
        engine::GameObject& o = spawn("PlayerMain");
        box(o).center = Vec3(0.f, 0.5f, 0.f); // standing on its feet at the object's height
        body = o.addComponent<engine::Rigidbody>();
        motor = o.addComponent<PlayerMotor>();
        frames(1);
    }
    Vec3 position() const { return motor->transform().position(); }
    // Frames until the walk ends, at most `limit`; how many it took.
    int walk(int limit = 60 * 60) {
        int n = 0;
        for (; n < limit && motor->isWalking(); ++n)
            frames(1);
        return n;
    }

    engine::Rigidbody* body = nullptr;
    PlayerMotor* motor = nullptr;
};

TEST_F(PlayerMotorTest, WalksToPointsAllAroundAtWalkingSpeedAndStopsWithinReach) {
    // Heights of the points are ignored: the walk is on the ground plane.
    const Vec3 points[] = {{0, 0, 20}, {-15, 0, 3}, {6, 10, -9}, {0.5f, 0, 0.5f}};
    for (const Vec3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Vec3 from = position();
        const float distance = groundDistance(from, p);
        motor->WalkTo(p);
        const int took = walk();
        EXPECT_FALSE(motor->isWalking());
        EXPECT_LE(groundDistance(position(), p), motor->stopDistance);
        EXPECT_GT(groundDistance(position(), p), motor->stopDistance - 0.1f)
            << "walked past the reach";
        if (distance > motor->stopDistance) {
            // Time taken at 4.5 m/s over the distance walked, give or take a frame and a step.
            const float seconds = (distance - motor->stopDistance) / motor->walkSpeed;
            EXPECT_NEAR(took / 60.f, seconds, 0.05f);
        } else {
            EXPECT_LE(took, 1) << "already there";
        }
        EXPECT_NEAR(position().y, 0.f, 1e-4f) << "stays on the ground";
        const Vec3 arrived = position();
        frames(30);
        EXPECT_LT(glm::length(position() - arrived), 1e-4f) << "stands still, no coasting";
    }
}

TEST_F(PlayerMotorTest, AWallInTheWayIsWalkedAlongAndWithARoadGraphWalkedRound) {
    // A wall across the way north (x -10..10, z 9..11): with no roads the walker slides along it
    // no further than its face; with a road round its east end the walk goes by the road.
    engine::GameObject& wall = spawn("Wall", {0, 0, 10});
    box(wall, {20, 4, 2});
    motor->WalkTo({0, 0, 20});
    frames(5 * 60);
    EXPECT_TRUE(motor->isWalking());
    EXPECT_NEAR(position().z, 9.f - 0.5f, 1e-3f) << "held at the wall's face";

    motor->Stop();
    motor->transform().setPosition({0, 0, 0});
    auto& roads = *spawn("Roads").addComponent<vehicles::RoadGraph>();
    roads.points = {{0, 0, 0}, {14, 0, 0}, {14, 0, 20}, {0, 0, 20}};
    for (int i = 0; i < 3; ++i) {
        roads.lanes.push_back({i, i + 1});
        roads.lanes.push_back({i + 1, i});
    }
    frames(1);
    motor->WalkTo({0, 0, 20});
    walk();
    EXPECT_FALSE(motor->isWalking());
    EXPECT_LE(groundDistance(position(), {0, 0, 20}), motor->stopDistance);
    EXPECT_GT(position().z, 18.f) << "past the wall, by the road";
}

TEST_F(PlayerMotorTest, AFrozenBodyWaitsAndWalksOnButAnInactivePlayerForgetsTheWalk) {
    motor->WalkTo({0, 0, 30});
    frames(30);
    const float walked = position().z;
    EXPECT_GT(walked, 1.f);

    body->isKinematic = true;
    frames(30);
    EXPECT_FLOAT_EQ(position().z, walked);
    body->isKinematic = false;
    frames(30);
    EXPECT_GT(position().z, walked + 1.f);

    const float beforeOff = position().z;
    motor->gameObject().setActive(false);
    EXPECT_FLOAT_EQ(body->velocity.z, 0.f) << "no speed kept for when it comes back";
    frames(30);
    EXPECT_FLOAT_EQ(position().z, beforeOff);
    motor->gameObject().setActive(true);
    EXPECT_FALSE(motor->isWalking());
    frames(30);
    EXPECT_FLOAT_EQ(position().z, beforeOff);
}

TEST_F(PlayerMotorTest, StopEndsTheWalkAtOnce) {
    motor->WalkTo({0, 0, 30});
    frames(30);
    motor->Stop();
    const Vec3 stoppedAt = position();
    frames(30);
    EXPECT_FALSE(motor->isWalking());
    EXPECT_LT(glm::length(position() - stoppedAt), 1e-4f);
}

TEST_F(PlayerMotorTest, TheWalkIsReachedByItsRegisteredOperations) {
    const engine::meta::TypeInfo* type = registry.find("PlayerMotor");
    ASSERT_NE(type, nullptr);
    const engine::meta::Value point[] = {Vec3(0.f, 0.f, -10.f)};
    ASSERT_TRUE(type->op("WalkTo")->call(static_cast<engine::Component*>(motor), point).ok);
    frames(30);
    EXPECT_LT(position().z, -1.f);
    ASSERT_TRUE(type->op("Stop")->call(static_cast<engine::Component*>(motor), {}).ok);
    EXPECT_FALSE(motor->isWalking());
    for (const char* name : {"walkSpeed", "stopDistance", "isWalking", "enabled"})
        EXPECT_NE(type->field(name), nullptr) << name;
}

} // namespace
} // namespace kits::test

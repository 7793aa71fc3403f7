// The AI driver along its waypoints: order, reach, looping, vanished waypoints, stopping and
// backing off a wall it has run into.
#include "kits/vehicles/AIDriver.h"
#include "engine/physics/PrimitiveColliders.h"
#include "kits/vehicles/Steering.h"
#include "kits/vehicles/VehicleController.h"
#include "tests/kits/vehicles/VehicleFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::Vec3;
using kits::vehicles::AIDriver;
using kits::vehicles::CarController;
using kits::vehicles::groundDistance;

class AIDriverTest : public kits::test::VehicleFixture {
  protected:
    AIDriver& driver(CarController& car, const std::vector<Vec3>& points, bool loop) {
        auto* ai = car.gameObject().addComponent<AIDriver>();
        ai->loop = loop;
        for (const Vec3& p : points)
            ai->waypoints.emplace_back(&spawn("Waypoint", p));
        return *ai;
    }

    // Runs until the driver finishes or `limit` frames; records every waypoint index it
    // moves on from, and how close it came to each waypoint.
    std::vector<int> drive(AIDriver& ai, int limit) {
        std::vector<int> passed;
        closest.assign(ai.waypoints.size(), 1e9f);
        for (int f = 0; f < limit && !ai.finished(); ++f) {
            const int before = ai.currentWaypoint;
            frames(1);
            for (std::size_t i = 0; i < ai.waypoints.size(); ++i)
                if (ai.waypoints[i])
                    closest[i] = std::min(closest[i],
                                          groundDistance(ai.transform().position(),
                                                         ai.waypoints[i]->transform().position()));
            if (ai.currentWaypoint != before || ai.finished())
                passed.push_back(before);
        }
        return passed;
    }

    std::vector<float> closest;

    // The car's heading in degrees from north (+z), positive to the east.
    static float headingOf(const CarController& c) {
        const Vec3 f = c.transform().forward();
        return std::atan2(f.x, f.z) * engine::math::kRadToDeg;
    }
};

const std::vector<Vec3> kRoute = {{0.f, 0.f, 40.f}, {30.f, 0.f, 50.f}, {30.f, 0.f, 0.f}};

TEST_F(AIDriverTest, ReachesItsWaypointsInOrderAndStopsAtTheEnd) {
    auto& car = vehicle<CarController>();
    AIDriver& ai = driver(car, kRoute, false);
    EXPECT_EQ(drive(ai, 60 * 120), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(ai.finished());
    for (float d : closest)
        EXPECT_LE(d, ai.reachDistance);
    EXPECT_FLOAT_EQ(car.throttle, 0.f);
    seconds(5.0);
    EXPECT_FLOAT_EQ(car.speed(), 0.f);
    EXPECT_LE(groundDistance(car.transform().position(), kRoute.back()), 25.f);
}

TEST_F(AIDriverTest, LoopingStartsOverAfterTheLastWaypoint) {
    auto& car = vehicle<CarController>();
    AIDriver& ai = driver(car, kRoute, true);
    const std::vector<int> passed = drive(ai, 60 * 120);
    ASSERT_GE(passed.size(), 5u);
    EXPECT_EQ(std::vector<int>(passed.begin(), passed.begin() + 5),
              (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_FALSE(ai.finished());
}

TEST_F(AIDriverTest, AVanishedWaypointIsPassedOver) {
    auto& car = vehicle<CarController>();
    AIDriver& ai = driver(car, kRoute, false);
    ai.waypoints[1]->destroy();
    EXPECT_EQ(drive(ai, 60 * 120), (std::vector<int>{0, 2})); // straight from 0 on to 2
    EXPECT_LE(closest[2], ai.reachDistance);
    EXPECT_TRUE(ai.finished());
}

TEST_F(AIDriverTest, NoWaypointsLeftFinishesAtOnce) {
    auto& car = vehicle<CarController>();
    AIDriver& looping = driver(car, {}, true);
    frames(2);
    EXPECT_TRUE(looping.finished());
    EXPECT_FLOAT_EQ(car.speed(), 0.f);
}

TEST_F(AIDriverTest, StopOrDisablingLetsGoOfTheControls) {
    for (bool byStop : {true, false}) {
        auto& car = vehicle<CarController>();
        AIDriver& ai = driver(car, kRoute, true);
        seconds(2.0);
        ASSERT_GT(car.speed(), 1.f);
        if (byStop)
            ASSERT_TRUE(call(ai, "Stop").ok);
        else
            ai.setEnabled(false);
        EXPECT_FLOAT_EQ(car.throttle, 0.f);
        seconds(5.0);
        EXPECT_FLOAT_EQ(car.speed(), 0.f) << "byStop " << byStop;
        EXPECT_EQ(ai.stopped(), byStop);
        car.gameObject().destroy();
    }
}

TEST_F(AIDriverTest, AFrozenBusWaitsThenDrivesOffWhenReleased) {
    auto& bus = vehicle<CarController>();
    AIDriver& ai = driver(bus, kRoute, false);
    auto* body = bus.gameObject().getComponent<engine::Rigidbody>();
    body->isKinematic = true;
    bus.setEnabled(false);
    ai.setEnabled(false);
    seconds(2.0);
    EXPECT_EQ(bus.transform().position(), Vec3(0.f));

    body->isKinematic = false;
    bus.setEnabled(true);
    ai.setEnabled(true);
    seconds(2.0);
    EXPECT_GT(bus.transform().position().z, 5.f);
}

// A car whose only waypoint lies straight behind a building (x -10..10, z 23..27), with no
// roads to go round by: it runs nose-first into the wall, and without backing off it would
// stay pressed against it for good.
class AIDriverWallTest : public AIDriverTest {
  protected:
    AIDriverWallTest() {
        spawn("Building", {0, 0, 25}).addComponent<engine::BoxCollider>()->size = {20, 10, 4};
    }
    CarController& car() {
        CarController& c = vehicle<CarController>();
        c.gameObject().addComponent<engine::BoxCollider>()->size = {2, 1.5f, 4.5f};
        return c;
    }
    static constexpr float kWallFace = 23.f - 2.25f; // the car's centre at the wall's face
    static bool inside(Vec3 p) {
        return std::abs(p.x) < 10.f + 1.f && p.z > kWallFace + 0.05f && p.z < 27.f + 2.25f;
    }
};

TEST_F(AIDriverWallTest, ACarRunIntoAWallBacksOffAndFindsItsWayRound) {
    CarController& c = car();
    AIDriver& ai = driver(c, {{0.f, 0.f, 50.f}}, false);
    // At the face after about 2 s; still pressing on for the first second there.
    int frame = 0;
    for (; frame < 60 * 5 && c.transform().position().z < kWallFace - 0.05f; ++frame)
        frames(1);
    ASSERT_LT(frame, 60 * 5) << "never reached the wall";
    seconds(0.8);
    EXPECT_FALSE(ai.backingOff());
    EXPECT_GT(c.throttle, 0.f);
    EXPECT_NEAR(c.transform().position().z, kWallFace, 0.05f);

    // Then it reverses away from the wall with the wheel turned, and drives on.
    seconds(0.5);
    EXPECT_TRUE(ai.backingOff());
    EXPECT_LT(c.throttle, 0.f);
    EXPECT_NE(c.steer, 0.f);
    seconds(1.5);
    EXPECT_LT(c.transform().position().z, kWallFace - 2.f);
    EXPECT_GT(std::abs(headingOf(c)), 20.f) << "turned away from the wall";
    seconds(0.2);
    EXPECT_FALSE(ai.backingOff());
    EXPECT_GT(c.throttle, 0.f);

    // At an angle it slides along the wall and round its end to the waypoint.
    bool entered = false;
    for (frame = 0; frame < 60 * 60 && !ai.finished(); ++frame) {
        frames(1);
        entered = entered || inside(c.transform().position());
    }
    EXPECT_TRUE(ai.finished());
    EXPECT_FALSE(entered);
    EXPECT_LE(groundDistance(c.transform().position(), {0.f, 0.f, 50.f}), ai.reachDistance);
}

// Held by the game (a frozen body) or slowed by a turn, a driver is not stuck: only pressing
// on against something for the whole stuck time starts a back-off.
TEST_F(AIDriverWallTest, AFrozenOrBrieflyBlockedCarDoesNotBackOff) {
    CarController& c = car();
    AIDriver& ai = driver(c, {{0.f, 0.f, 50.f}}, false);
    auto* body = c.gameObject().getComponent<engine::Rigidbody>();
    body->isKinematic = true;
    seconds(3.0);
    EXPECT_FALSE(ai.backingOff());
    EXPECT_GT(c.throttle, 0.f);
    body->isKinematic = false;

    // Blocked for less than the stuck time: the obstacle is gone before it gives up.
    ai.stuckTime = 2.f;
    for (int frame = 0; frame < 60 * 5 && c.transform().position().z < kWallFace - 0.05f; ++frame)
        frames(1);
    seconds(1.5);
    engine->world().findByPath("/Building")->destroy();
    seconds(1.0);
    EXPECT_FALSE(ai.backingOff());
    EXPECT_GT(c.transform().position().z, kWallFace + 3.f);
}

} // namespace

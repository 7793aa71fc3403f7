// The AI driver along its waypoints: order, reach, looping, vanished waypoints and stopping.
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/Steering.h"
#include "kits/vehicles/VehicleController.h"
#include "tests/kits/vehicles/VehicleFixture.h"

#include <algorithm>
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

} // namespace

// Routes on the road graph: shortest by lanes and their directions, onto the roads from off
// them, and the drivers following them round a building that stands on the straight way.
#include "kits/vehicles/RoadGraph.h"
#include "engine/physics/PrimitiveColliders.h"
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
using kits::vehicles::RoadGraph;
using kits::vehicles::RoadLane;

class RoadGraphTest : public kits::test::VehicleFixture {
  protected:
    // Six junctions 50 m apart (two rows of three), two-way streets round the outside and a
    // one-way street north up the middle (1 -> 4):
    //   3 --- 4 --- 5        z 50
    //   |     ^     |
    //   0 --- 1 --- 2        z 0
    RoadGraph& sixJunctions() {
        RoadGraph& g = *spawn("Roads").addComponent<RoadGraph>();
        g.points = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}, {0, 0, 50}, {50, 0, 50}, {100, 0, 50}};
        for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {3, 4}, {4, 5}, {0, 3}, {2, 5}}) {
            g.lanes.push_back({a, b});
            g.lanes.push_back({b, a});
        }
        g.lanes.push_back({1, 4});
        return g;
    }

    // A building across the way north from the origin: x -10..10, z 23..27.
    void building() {
        engine::GameObject& o = spawn("Building", {0, 0, 25});
        o.addComponent<engine::BoxCollider>()->size = {20, 10, 4};
    }

    CarController& car() {
        CarController& c = vehicle<CarController>();
        c.gameObject().addComponent<engine::BoxCollider>()->size = {2, 1.5f, 4.5f};
        return c;
    }

    // Round the building: junctions at its corners' outside, no lane through it.
    RoadGraph& ringRoad() {
        RoadGraph& g = *spawn("Roads").addComponent<RoadGraph>();
        g.points = {{0, 0, 0}, {20, 0, 0}, {20, 0, 50}, {0, 0, 50}};
        for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 3}}) {
            g.lanes.push_back({a, b});
            g.lanes.push_back({b, a});
        }
        return g;
    }

    static bool insideBuilding(Vec3 p) {
        return std::abs(p.x) < 10.f + 1.f && p.z > 23.f - 2.25f + 1e-3f && p.z < 27.f + 2.25f;
    }
};

TEST_F(RoadGraphTest, TheRouteIsTheShortestByLanesAndKeepsToTheirDirections) {
    RoadGraph& g = sixJunctions();
    // North up the one-way street: onto it at junction 1, off it at 4, then to the goal.
    std::vector<Vec3> up = g.route({50, 0, -3}, {50, 0, 53});
    ASSERT_EQ(up.size(), 3u);
    EXPECT_EQ(up[0], Vec3(50, 0, 0));
    EXPECT_EQ(up[1], Vec3(50, 0, 50));
    EXPECT_EQ(up.back(), Vec3(50, 0, 53));

    // Back south it may not use it: round by a side street (150 m of lanes, not 50).
    std::vector<Vec3> down = g.route({50, 0, 53}, {50, 0, -3});
    ASSERT_GE(down.size(), 5u);
    EXPECT_EQ(down.back(), Vec3(50, 0, -3));
    const bool bySide = std::any_of(down.begin(), down.end(), [](Vec3 p) {
        return p == Vec3(0, 0, 0) || p == Vec3(100, 0, 0);
    });
    EXPECT_TRUE(bySide);
    for (std::size_t i = 0; i + 1 < down.size(); ++i)
        EXPECT_FALSE(down[i].x == 50.f && down[i].z > 0.f && down[i].z < 50.f)
            << "never down the middle street";

    // A goal off the roads: to the nearest road point first, then to the goal.
    std::vector<Vec3> off = g.route({0, 0, -3}, {130, 0, 80});
    ASSERT_GE(off.size(), 2u);
    EXPECT_EQ(off[off.size() - 2], Vec3(100, 0, 50));
    EXPECT_EQ(off.back(), Vec3(130, 0, 80));

    // The graph's points are in its object's space.
    g.transform().setPosition({0, -58.32f, 1000});
    std::vector<Vec3> moved = g.route({50, -58.32f, 997}, {50, -58.32f, 1053});
    ASSERT_EQ(moved.size(), 3u);
    EXPECT_NEAR(moved[1].z, 1050.f, 1e-3f);
    EXPECT_NEAR(moved[1].y, -58.32f, 1e-3f);
}

TEST_F(RoadGraphTest, AGraphWithNoUsableLaneRoutesStraightToTheGoal) {
    RoadGraph& g = *spawn("Roads").addComponent<RoadGraph>();
    EXPECT_EQ(g.route({0, 0, 0}, {10, 0, 10}), std::vector<Vec3>{Vec3(10, 0, 10)});
    g.points = {{0, 0, 0}, {50, 0, 0}};
    g.lanes = {{0, 7}, {-1, 1}, {1, 1}}; // out of range, negative, a loop on one point
    EXPECT_EQ(g.route({0, 0, 0}, {10, 0, 10}), std::vector<Vec3>{Vec3(10, 0, 10)});
}

TEST_F(RoadGraphTest, DriveToGoesRoundABuildingByTheRoadsAndStraightWhenTheWayIsClear) {
    building();
    CarController& c = car();
    c.driveTo({0, 0, 50});
    seconds(0.1);
    EXPECT_TRUE(c.isDrivingTo());
    seconds(20);
    EXPECT_TRUE(c.isDrivingTo()) << "no roads: straight into the wall, held at its face";
    EXPECT_NEAR(c.transform().position().z, 23.f - 2.25f, 0.05f);

    c.gameObject().destroy();
    ringRoad();
    CarController& routed = car();
    routed.driveTo({0, 0, 50});
    bool entered = false;
    int frame = 0;
    for (; frame < 60 * 60 && routed.isDrivingTo(); ++frame) {
        frames(1);
        entered = entered || insideBuilding(routed.transform().position());
    }
    EXPECT_FALSE(routed.isDrivingTo()) << "arrived";
    EXPECT_FALSE(entered);
    EXPECT_LE(groundDistance(routed.transform().position(), {0, 0, 50}),
              routed.reachDistance + 0.5f);
    EXPECT_GT(routed.transform().position().z, 40.f);

    // With the way clear the roads are not taken: a straight drive south stays on its line.
    routed.driveTo({0, 0, 0});
    for (frame = 0; frame < 60 * 60 && routed.isDrivingTo(); ++frame)
        frames(1);
    routed.transform().setPosition({0, 0, -20});
    routed.transform().setRotation(engine::math::angleAxis(180.f, engine::math::up()));
    frames(1);
    routed.driveTo({0, 0, -80}); // straight ahead
    seconds(10);
    EXPECT_NEAR(routed.transform().position().x, 0.f, 1e-3f);
}

TEST_F(RoadGraphTest, TheAIDriverTakesTheRoadsBetweenWaypointsWithABuildingBetween) {
    building();
    ringRoad();
    CarController& c = car();
    engine::GameObject& far = spawn("Far", {0, 0, 50});
    AIDriver& driver = *c.gameObject().addComponent<AIDriver>();
    driver.waypoints = {engine::Ref<engine::GameObject>(far)};
    driver.loop = false;
    bool entered = false;
    for (int frame = 0; frame < 60 * 60 && !driver.finished(); ++frame) {
        frames(1);
        entered = entered || insideBuilding(c.transform().position());
    }
    EXPECT_TRUE(driver.finished());
    EXPECT_FALSE(entered);
    EXPECT_LE(groundDistance(c.transform().position(), {0, 0, 50}), driver.reachDistance + 0.5f);
}

} // namespace

namespace {

using CarsMeetingTest = kits::test::VehicleFixture;

TEST_F(CarsMeetingTest, CarsDrivenHeadOnStopBumperToBumperAndTheHeavierShovesTheLighter) {
    auto car = [&](Vec3 at, float yaw, float mass) -> CarController& {
        CarController& c = vehicle<CarController>(at);
        c.transform().setRotation(engine::math::angleAxis(yaw, engine::math::up()));
        c.gameObject().addComponent<engine::BoxCollider>()->size = {2, 1.5f, 4.5f};
        c.gameObject().getComponent<engine::Rigidbody>()->mass = mass;
        c.throttle = 1.f;
        return c;
    };
    CarController& north = car({0, 0, -20}, 0.f, 1200.f);
    CarController& south = car({0, 0, 20}, 180.f, 1200.f);
    seconds(5);
    const float drift = north.transform().position().z + south.transform().position().z;
    seconds(5);
    EXPECT_NEAR(north.transform().position().z + south.transform().position().z, drift, 0.05f)
        << "no creeping one way";
    const float gap = south.transform().position().z - north.transform().position().z;
    EXPECT_NEAR(gap, 4.5f, 0.05f) << "bumper to bumper, not through";
    EXPECT_NEAR(north.transform().position().z + south.transform().position().z, 0.f, 0.05f)
        << "equal cars meet half way";
    EXPECT_LT(std::abs(north.speed()), 0.5f);

    CarController& truck = car({20, 0, -20}, 0.f, 3600.f);
    CarController& hatch = car({20, 0, 20}, 180.f, 1200.f);
    seconds(2.5); // they meet after about 2 s
    const float met = truck.transform().position().z;
    seconds(2);
    EXPECT_GT(truck.transform().position().z, met + 1.f) << "the truck pushes on";
    EXPECT_LT(hatch.speed(), 0.f) << "the hatchback is pushed back against its throttle";
    EXPECT_GE(hatch.transform().position().z - truck.transform().position().z, 4.5f - 0.05f);
}

} // namespace

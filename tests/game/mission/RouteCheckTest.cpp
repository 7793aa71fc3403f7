// The layout check's heights: a way under a roof high enough or over a deck is open; a wall,
// the edge of a deck higher than a step and a roof or beam too low for the body are not.
#include "tests/game/mission/RouteCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

using engine::Vec3;
namespace physics = engine::physics;

physics::Shape box(Vec3 min, Vec3 max) {
    physics::Box b;
    b.center = (min + max) / 2.f;
    b.half = (max - min) / 2.f;
    return physics::Shape::of(b);
}

// Ground at y 0, north is +z.
RouteCheck fixture() {
    RouteCheck check;
    check.solids = {
        box({-5, 3.5f, 10}, {5, 4, 20}),    // a canopy, 3.5 m up
        box({-5.4f, 0, 9.6f}, {-5, 4, 10}), // one of its pillars, beside the way
        box({10, -1, -5}, {20, 1, 5}),      // a deck, its top 1 m up
        box({30, -4, -5}, {40, 20, 5}),     // a building
        box({-5, 2.2f, 40}, {5, 2.6f, 50}), // a low roof, 2.2 m up
        box({-5, 1.2f, 60}, {5, 1.6f, 61}), // a beam across the way, 1.2 m up
    };
    return check;
}

TEST(RouteCheckTest, RoofsAndDecksAreOpenWallsAndLowRoofsAreNot) {
    const RouteCheck check = fixture();
    struct Case {
        std::string what;
        Vec3 from, to;
        Body body;
        bool open;
    };
    const Case cases[] = {
        {"walker under the canopy", {0, 0, 5}, {0, 0, 25}, kWalker, true},
        {"vehicle under the canopy", {0, 0, 5}, {0, 0, 25}, kVehicle, true},
        {"walker past the pillar", {-4.5f, 0, 5}, {-4.5f, 0, 25}, kWalker, true},
        {"vehicle into the pillar", {-5.2f, 0, 5}, {-5.2f, 0, 25}, kVehicle, false},
        {"walker across the deck", {11, 1, 0}, {19, 1, 0}, kWalker, true},
        {"vehicle across the deck", {12, 1, -3}, {18, 1, 3}, kVehicle, true},
        {"walker from the street into the deck's edge", {5, 0, 0}, {15, 0, 0}, kWalker, false},
        {"walker along the side of the deck", {5, 0, 8}, {25, 0, 8}, kWalker, true},
        {"vehicle through the building", {25, 0, 0}, {45, 0, 0}, kVehicle, false},
        {"walker through the building", {35, 0, -8}, {35, 0, 8}, kWalker, false},
        {"walker under the low roof", {0, 0, 35}, {0, 0, 55}, kWalker, true},
        {"vehicle under the low roof", {0, 0, 35}, {0, 0, 55}, kVehicle, false},
        {"walker under the beam", {0, 0, 55}, {0, 0, 65}, kWalker, false},
    };
    for (const Case& c : cases) {
        Vec3 at{0.f};
        EXPECT_EQ(check.legClear(c.from, c.to, c.body, &at), c.open) << c.what;
        if (!c.open) {
            EXPECT_FALSE(check.clear(at, c.body, c.to - c.from)) << c.what << ": where blocked";
        }
    }
    // Standing on the deck, or under the canopy, is standing clear.
    EXPECT_TRUE(check.clear({15, 1, 0}, kVehicle));
    EXPECT_TRUE(check.clear({0, 0, 15}, kVehicle));
    EXPECT_FALSE(check.clear({15, 0, 0}, kWalker)) << "inside the deck";
}

} // namespace
} // namespace test

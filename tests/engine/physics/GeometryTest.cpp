// The exact shape tests and the broad phase, checked against plain reasoning and brute force.
#include "engine/physics/Geometry.h"
#include "engine/core/Random.h"
#include "engine/physics/BroadPhase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace engine::physics {
namespace {

// Small builders turn centres, full sizes and radii into shapes, and tables of cases run the exact
// overlap and ray tests on them. A box is given by its full size, stored as half sizes along three
// axes that turn about y. Beside each exact test the cheaper test on the bounds is checked one
// way: it may accept too much, but must not reject a real contact or hit. The broad phase is then
// run on random crowds of proxies, and its pairs are compared with those of a plain double loop.
Shape boxAt(Vec3 center, Vec3 size, float yawDegrees = 0.f) {
    Box b;
    b.center = center;
    const Quat q = math::fromEuler({0, yawDegrees, 0});
    b.axes[0] = q * math::right();
    b.axes[1] = q * math::up();
    b.axes[2] = q * math::forward();
    b.half = size * 0.5f;
    return Shape::of(b);
}

// Takes a radius where boxAt takes full widths, so a radius of 1 has the same bounds as an
// unturned box of size 2.
Shape sphereAt(Vec3 center, float radius) {
    return Shape::of(Sphere{center, radius});
}

struct OverlapCase {
    const char* name;
    Shape a, b;
    // Touching counts as overlapping: two unit boxes 1 apart share a face and are expected to
    // overlap.
    bool overlaps;
};

TEST(PhysicsGeometry, OverlapOfBoxesAndSpheres) {
    const Vec3 unit(1.f);
    // A unit box turned by 45 degrees reaches 0.707 along x, so at 1.15 its corner is at 0.443,
    // inside the other's face at 0.5. At (0.9, 0.9) the centres are 1.273 apart on the diagonal,
    // more than the 0.707 + 0.5 the boxes cover there, though their bounds overlap. A sphere at
    // 0.9 on each axis is 0.4 * 1.732 = 0.693 from the corner, beyond its radius of 0.6; at 0.8 it
    // is 0.52 away and touches.
    const OverlapCase cases[] = {
        {"boxes apart", boxAt({0, 0, 0}, unit), boxAt({2, 0, 0}, unit), false},
        {"boxes sharing a face touch", boxAt({0, 0, 0}, unit), boxAt({1, 0, 0}, unit), true},
        {"boxes apart in height only", boxAt({0, 0, 0}, unit), boxAt({0, 1.5f, 0}, unit), false},
        {"a turned box whose corner reaches in", boxAt({0, 0, 0}, unit),
         boxAt({1.15f, 0, 0}, unit, 45), true},
        {"a turned box whose bound only reaches in", boxAt({0, 0, 0}, unit),
         boxAt({0.9f, 0, 0.9f}, unit, 45), false},
        {"two turned boxes edge to edge", boxAt({0, 0, 0}, unit, 45), boxAt({1.5f, 0, 0}, unit, 45),
         false},
        {"a box inside a box", boxAt({0, 0, 0}, Vec3(10.f)), boxAt({1, 1, 1}, unit), true},
        {"spheres apart", sphereAt({0, 0, 0}, 1), sphereAt({2.1f, 0, 0}, 1), false},
        {"spheres touching", sphereAt({0, 0, 0}, 1), sphereAt({2, 0, 0}, 1), true},
        {"a sphere near a box face", sphereAt({0.9f, 0, 0}, 0.5f), boxAt({0, 0, 0}, unit), true},
        {"a sphere off a box corner", boxAt({0, 0, 0}, unit), sphereAt({0.9f, 0.9f, 0.9f}, 0.6f),
         false},
        {"a sphere on a box corner", boxAt({0, 0, 0}, unit), sphereAt({0.8f, 0.8f, 0.8f}, 0.6f),
         true},
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(overlap(c.a, c.b), c.overlaps);
        // Mixed pairs come in both orders, so the answer must not depend on which shape is passed
        // first.
        EXPECT_EQ(overlap(c.b, c.a), c.overlaps) << "either order";
        if (c.overlaps) {
            // Only this direction holds. Bounds may overlap where the shapes do not, as with the
            // turned box whose bound only reaches in.
            EXPECT_TRUE(c.a.bounds().overlaps(c.b.bounds())) << "bounds never miss a contact";
        }
    }
}

// The half size is 1, so the corners turn out to the square root of 2 in x and z, while y, the
// axis of the turn, stays at 1.
TEST(PhysicsGeometry, ATurnedBoxIsBoundedByItsCorners) {
    const Aabb b = boxAt({0, 0, 0}, {2, 2, 2}, 45).bounds();
    EXPECT_NEAR(b.max.x, std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(b.max.z, std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(b.max.y, 1.f, 1e-5f);
}

struct RayShapeCase {
    const char* name;
    Shape shape;
    Vec3 origin, direction;
    float maxDistance;
    bool hits;
    float distance;
    // A zero normal on a row that hits means the direction is not compared; on a row that misses
    // neither it nor the distance is read.
    Vec3 normal;
};

TEST(PhysicsGeometry, ARayEntersAShapeAtItsNearSurface) {
    const float inf = kInfinity;
    // Distances run to the near surface: a box of size 2 centred at 5 is entered at 4. A ray
    // starting inside a shape reports no hit, since it does not enter. The grazing ray at x = 1
    // just touches the sphere of radius 1, at z = 5, and that counts as a hit.
    const RayShapeCase cases[] = {
        {"box face", boxAt({0, 0, 5}, Vec3(2.f)), {0, 0, 0}, {0, 0, 1}, inf, true, 4, {0, 0, -1}},
        {"box from above",
         boxAt({0, 0, 0}, Vec3(2.f)),
         {0, 9, 0},
         {0, -1, 0},
         inf,
         true,
         8,
         {0, 1, 0}},
        {"box beyond reach", boxAt({0, 0, 5}, Vec3(2.f)), {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
        {"box from inside", boxAt({0, 0, 0}, Vec3(2.f)), {0, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"box behind", boxAt({0, 0, -5}, Vec3(2.f)), {0, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"parallel beside a box",
         boxAt({0, 0, 5}, Vec3(2.f)),
         {1.5f, 0, 0},
         {0, 0, 1},
         inf,
         false,
         0,
         {}},
        {"turned box, its corner first",
         boxAt({0, 0, 5}, Vec3(2.f), 45),
         {0, 0, 0},
         {0, 0, 1},
         inf,
         true,
         5.f - std::sqrt(2.f),
         {}},
        {"sphere", sphereAt({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, inf, true, 4, {0, 0, -1}},
        {"sphere grazed", sphereAt({0, 0, 5}, 1), {1, 0, 0}, {0, 0, 1}, inf, true, 5, {1, 0, 0}},
        {"sphere missed", sphereAt({0, 0, 5}, 1), {1.1f, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"sphere from inside", sphereAt({0, 0, 0}, 1), {0, 0, 0}, {0, 0, 1}, inf, false, 0, {}},
        {"sphere beyond reach", sphereAt({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, 3.9f, false, 0, {}},
    };
    for (const RayShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto crossing = intersectRay(c.shape, c.origin, c.direction, c.maxDistance);
        ASSERT_EQ(crossing.has_value(), c.hits);
        // Rows that miss pass here without calling the bound test, which is allowed to say yes to
        // them.
        EXPECT_TRUE(!c.hits || rayMayHit(c.shape.bounds(), c.origin, c.direction, c.maxDistance))
            << "the bound test never rejects a hit";
        if (!crossing)
            continue;
        EXPECT_NEAR(crossing->distance, c.distance, 1e-4f);
        EXPECT_NEAR(glm::length(crossing->normal), 1.f, 1e-4f);
        // The ray at the turned box runs into an edge where two faces meet, so either face's
        // normal would do and only its length is checked.
        if (c.normal != Vec3(0.f)) {
            EXPECT_NEAR(glm::length(crossing->normal - c.normal), 0.f, 1e-4f);
        }
    }
}

// Brute force over every pair, for comparison.
std::set<BroadPhase::Pair> expectedPairs(const std::vector<Proxy>& proxies) {
    // Pairs are kept with the lower index first, so the broad phase has to report them in that
    // order to compare equal.
    std::set<BroadPhase::Pair> out;
    for (std::uint32_t i = 0; i < proxies.size(); ++i)
        for (std::uint32_t j = i + 1; j < proxies.size(); ++j)
            if ((proxies[i].seeks || proxies[j].seeks) &&
                proxies[i].bounds.overlaps(proxies[j].bounds))
                out.emplace(i, j);
    return out;
}

// One random population. The names tell what it strains: how closely the proxies lie, how much
// their sizes differ, and whether some are far wider than the rest.
struct Crowd {
    const char* name;
    int count;
    float area;    // side of the square they are spread over
    float maxSize; // largest width of an ordinary proxy
    int large;     // proxies far wider than the cells
};

TEST(PhysicsBroadPhase, FindsEveryOverlappingPairWithATriggerExactlyOnce) {
    const Crowd crowds[] = {
        {"sparse", 300, 200.f, 3.f, 0},
        {"dense", 300, 20.f, 3.f, 0},
        {"mixed sizes", 400, 60.f, 12.f, 0},
        {"with floors", 300, 60.f, 3.f, 3},
        {"stacked in one spot", 50, 0.5f, 1.f, 0},
        {"negative and positive cells", 200, 10.f, 2.f, 1},
    };
    BroadPhase broad; // one instance across crowds, as a world reuses it every step
    // The fixed seed makes a failure repeatable. The draws run on from crowd to crowd, so changing
    // one crowd also changes those after it.
    Random random(99);
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(crowd.name);
        std::vector<Proxy> proxies;
        for (int i = 0; i < crowd.count; ++i) {
            // The centre lies within half the area on either side of zero, so an area of 200 spans
            // -100 to 100 and cells on both sides of the origin are used.
            const Vec3 c(random.range(-crowd.area, crowd.area) * 0.5f, random.range(-2.f, 2.f),
                         random.range(-crowd.area, crowd.area) * 0.5f);
            // These are half extents: a largest width of 3 gives at most 1.5 in x and z, while the
            // height range is already a half and is not halved again.
            const Vec3 h(random.range(0.05f, crowd.maxSize) * 0.5f, random.range(0.05f, 2.f),
                         random.range(0.05f, crowd.maxSize) * 0.5f);
            // About half the proxies seek. A pair in which neither does is left out of the
            // expected set even when the bounds overlap.
            proxies.push_back({{c - h, c + h}, random.chance(0.5f)});
        }
        // These are floors about 1000 wide and 1 thick, and those with an even index seek, so with
        // three of them the middle one does not.
        for (int i = 0; i < crowd.large; ++i)
            proxies.push_back({{Vec3(-500, -1, -500 + 10.f * i), Vec3(500, 0, 500)}, i % 2 == 0});
        std::vector<BroadPhase::Pair> found;
        broad.findPairs(proxies, found);
        const std::set<BroadPhase::Pair> unique(found.begin(), found.end());
        // A set drops duplicates, so a pair reported twice, as wide proxies that share several
        // cells might be, shows up as a smaller size.
        EXPECT_EQ(unique.size(), found.size()) << "no pair twice";
        EXPECT_EQ(unique, expectedPairs(proxies));
    }
}

} // namespace
} // namespace engine::physics

// Ray and line tests: what they hit (solid, enabled, on active objects, on the mask's
// layers), how far they reach, and in what order they report.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Random.h"
#include "engine/physics/Queries.h"

#include <optional>
#include <string>

namespace engine::test {
namespace {

using physics::RaycastHit;

// Along +z from the origin: a trigger, then solids on layers 0, 13 and 2.
class PhysicsQueryTest : public PhysicsFixture {
  protected:
    // No step is run after the scene is laid out, so the queries must see objects as they were
    // placed. The near faces seen from the origin are at z 4.5, 7.5 and 11, which gives the
    // expected distances below.
    PhysicsQueryTest() {
        zone("Zone", {0, 0, 2});                          // z 1..3, a trigger
        near = &wall("Near", {0, 0, 5});                  // z 4.5..5.5, layer 0
        enemy = &wall("Enemy", {0, 0, 8}, Vec3(1.f), 13); // z 7.5..8.5
        GameObject& b = spawn("Ball");                    // z 11..13, layer 2
        place(b, {0, 0, 12});
        b.setLayer(2);
        attach<SphereCollider>(b).radius = 1.f;
    }

    // A miss and a hit without an object both read as "nothing", so a failed comparison prints a
    // name instead of reading through a null pointer.
    static std::string nameOf(const std::optional<RaycastHit>& hit) {
        return hit && hit->gameObject() ? hit->gameObject()->name() : "nothing";
    }
    // Keeps the order of the hits, which is what the list tests compare. Each hit must have an
    // object, as there is no null check here.
    std::vector<std::string> namesOf(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits)
            out.push_back(h.gameObject()->name());
        return out;
    }

    GameObject* near = nullptr;
    GameObject* enemy = nullptr;
};

// One row of the table. The distance is in world units, whatever the length of the direction, and
// is not read when "nothing" is expected.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    int layerMask;
    const char* expected;
    float distance;
};

TEST_F(PhysicsQueryTest, ARayHitsTheNearestSolidColliderWithinReachOnTheMasksLayers) {
    const float inf = physics::kInfinity;
    // A mask has one bit for each layer, so -1, with every bit set, takes them all and 0 takes
    // none. A direction of length 7 still reports 4.5, not a seventh of it. From z 5, inside Near,
    // the next face is Enemy's at 7.5, hence 2.5.
    const RayCase cases[] = {
        {"the trigger on the way is not hit", {0, 0, 0}, {0, 0, 1}, inf, -1, "Near", 4.5f},
        {"short of the first solid", {0, 0, 0}, {0, 0, 1}, 4.f, -1, "nothing", 0},
        {"reaching exactly its face", {0, 0, 0}, {0, 0, 1}, 4.5f, -1, "Near", 4.5f},
        {"a direction of any length", {0, 0, 0}, {0, 0, 7}, inf, -1, "Near", 4.5f},
        {"only the enemy layer", {0, 0, 0}, {0, 0, 1}, inf, 1 << 13, "Enemy", 7.5f},
        {"layers 2 and 13", {0, 0, 0}, {0, 0, 1}, inf, (1 << 2) | (1 << 13), "Enemy", 7.5f},
        {"layer 2 reaches the sphere", {0, 0, 0}, {0, 0, 1}, inf, 1 << 2, "Ball", 11.f},
        {"no layer", {0, 0, 0}, {0, 0, 1}, inf, 0, "nothing", 0},
        {"starting inside a collider sees past it", {0, 0, 5}, {0, 0, 1}, inf, -1, "Enemy", 2.5f},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, -1, "nothing", 0},
        {"no direction", {0, 0, 0}, {0, 0, 0}, inf, -1, "nothing", 0},
        {"passing beside", {3, 0, 0}, {0, 0, 1}, inf, -1, "nothing", 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = physics().raycast(c.origin, c.direction, c.maxDistance, c.layerMask);
        EXPECT_EQ(nameOf(hit), c.expected);
        // Guards the normalize below as well: the row with a zero direction, which cannot be
        // normalized, expects a miss.
        if (hit) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
            const Vec3 expectedPoint = c.origin + glm::normalize(c.direction) * c.distance;
            EXPECT_NEAR(glm::length(hit->point - expectedPoint), 0.f, 1e-4f);
            // One normal serves every row that hits, because those rays all run along +z and meet
            // a box face or the sphere's pole head on.
            EXPECT_NEAR(glm::length(hit->normal - Vec3(0, 0, -1)), 0.f, 1e-4f) << "facing the ray";
        }
    }
}

TEST_F(PhysicsQueryTest, RaycastAllListsEverySolidHitNearestFirst) {
    const Vec3 o(0, 0, 0), forward(0, 0, 1);
    const std::vector<std::string> all = {"Near", "Enemy", "Ball"};
    EXPECT_EQ(namesOf(physics().raycastAll(o, forward)), all);
    const std::vector<std::string> withinEight = {"Near", "Enemy"};
    // A reach of 8 takes in Enemy's face at 7.5 and stops short of Ball's at 11.
    EXPECT_EQ(namesOf(physics().raycastAll(o, forward, 8.f)), withinEight);
    const std::vector<std::string> fromBehind = {"Ball", "Enemy", "Near"};
    // From z 20 looking back, the far sides come first: 13, 8.5 and 5.5, at distances 7, 11.5 and
    // 14.5. The order therefore follows the ray, not the order of creation.
    EXPECT_EQ(namesOf(physics().raycastAll({0, 0, 20}, -forward)), fromBehind);
}

TEST_F(PhysicsQueryTest, DisabledCollidersAndInactiveObjectsAreNotHit) {
    // This switches off the collider alone, while the step for Enemy below switches off the whole
    // object. No physics step runs between the changes and the rays, so each change must show at
    // once.
    near->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(nameOf(physics().raycast({0, 0, 0}, {0, 0, 1})), "Enemy");
    enemy->setActive(false);
    EXPECT_EQ(nameOf(physics().raycast({0, 0, 0}, {0, 0, 1})), "Ball");
    near->getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(nameOf(physics().raycast({0, 0, 0}, {0, 0, 1})), "Near");
}

TEST_F(PhysicsQueryTest, ALinecastMeetsWhatLiesBetweenItsEnds) {
    RaycastHit hit;
    // The segment passes right through the trigger at z 1..3 and ends before Near's face at 4.5.
    EXPECT_FALSE(physics::linecast({0, 0, 0}, {0, 0, 4}));
    EXPECT_TRUE(physics::linecast({0, 0, 0}, {0, 0, 6}, hit));
    // Stops the test on an empty record, whose gameObject() is null and must not be read through.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_TRUE(physics::linecast({0, 0, 6}, {0, 0, 0}, hit)) << "backwards too";
    EXPECT_EQ(hit.gameObject()->name(), "Near");
    // Coming from z 6 the line enters by Near's far face, 5.5, rather than the 4.5 met from the
    // front.
    EXPECT_NEAR(hit.point.z, 5.5f, 1e-4f);
    EXPECT_TRUE(physics::linecast({0, 0, 0}, {0, 0, 20}, hit, 1 << 13));
    EXPECT_EQ(hit.gameObject()->name(), "Enemy");

    // The record still holds Enemy from the call before, so this shows that a miss clears it.
    EXPECT_FALSE(physics::linecast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(hit) << "a miss leaves an empty record";
    // The point lies inside Near, yet with no length there is nothing to meet.
    EXPECT_FALSE(physics::linecast({0, 0, 5}, {0, 0, 5})) << "a segment of no length";
}

TEST_F(PhysicsQueryTest, TheRecordFormOfARayKeepsTheHitAndEmptiesOnAMiss) {
    RaycastHit hit;
    // The mask lets the ray pass Near, which stands in front of Enemy.
    ASSERT_TRUE(physics::raycast({0, 0, 0}, {0, 0, 1}, hit, 100.f, 1 << 13));
    EXPECT_EQ(hit.gameObject()->name(), "Enemy");
    EXPECT_EQ(hit.collider.get(), enemy->getComponent<Collider>());
    // A wall is a collider without a Rigidbody, so a valid hit can still have no body.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(physics::raycast({0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.gameObject(), nullptr);
}

TEST_F(PhysicsQueryTest, BoxesAreTurnedAndScaledWithTheirObjects) {
    // Four long in x, turned a quarter about y: long in z, so a ray at z = 1.5 meets it.
    GameObject& beam = spawn("Beam");
    place(beam, {20, 0, 0});
    beam.transform().setEulerAngles({0, 90, 0});
    box(beam, {4, 1, 1});
    // Turned, the beam covers z -2..2 and x 19.5..20.5, so the ray meets it after 9.5. Unturned it
    // would cover only z -0.5..0.5 and the ray would miss.
    auto hit = physics().raycast({10, 0, 1.5f}, {1, 0, 0});
    EXPECT_EQ(nameOf(hit), "Beam");
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
    EXPECT_NEAR(glm::length(hit->normal - Vec3(-1, 0, 0)), 0.f, 1e-4f);

    // A scaled parent doubles the box and its offset centre.
    GameObject& parent = spawn("Parent");
    place(parent, {40, 0, 0});
    parent.transform().setLocalScale(Vec3(2.f));
    GameObject& crate = spawn("Crate", &parent);
    box(crate).center = {0, 0, 1}; // at z 2 in the world, 2 units deep
    hit = physics().raycast({40, 0, -10}, {0, 0, 1});
    EXPECT_EQ(nameOf(hit), "Crate");
    ASSERT_TRUE(hit);
    // The scaled box covers z 1..3. Leaving the centre unscaled would put the face at 0, and
    // leaving the size unscaled would put it at 1.5, so the number checks both.
    EXPECT_NEAR(hit->point.z, 1.f, 1e-4f);
}

TEST_F(PhysicsQueryTest, TheRegisteredStaticsAnswerAsTheFunctionsDo) {
    const meta::TypeInfo* statics = registry.find("Physics");
    ASSERT_NE(statics, nullptr);
    const meta::OpInfo* ray = statics->op("Raycast");
    const meta::OpInfo* line = statics->op("Linecast");
    // Both entries are called through pointers below, so a missing one has to end the test here.
    ASSERT_TRUE(ray && line);
    // Arguments go by position: origin, direction, reach, mask. There is no object to call on,
    // hence the null first argument in the calls. A reach of 5 in the second set falls short of
    // Enemy at 7.5.
    const meta::Value hit[] = {Vec3(0, 0, 0), Vec3(0, 0, 1), 100.f, 1 << 13};
    const meta::Value miss[] = {Vec3(0, 0, 0), Vec3(0, 0, 1), 5.f, 1 << 13};
    EXPECT_TRUE(meta::valuesEqual(ray->call(nullptr, hit).value, true));
    EXPECT_TRUE(meta::valuesEqual(ray->call(nullptr, miss).value, false));
    const meta::Value segment[] = {Vec3(0, 0, 0), Vec3(0, 0, 6), -1};
    EXPECT_TRUE(meta::valuesEqual(line->call(nullptr, segment).value, true));
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

// Rays through the scenery's grid against a look at every collider, on a small city: blocks
// of buildings of many sizes (some turned, some so wide they sit outside the cells), a ball,
// a few cars and a trigger. After a step a ray walks the grid; forcing a look at every one
// (a body's coming or going does) must give the same answers, nearest-first lists and ties
// included.
class PhysicsGridRayTest : public PhysicsFixture {
  protected:
    PhysicsGridRayTest() {
        // A fixed seed, so that the city is the same on each run and a failing ray can be found
        // again by its number.
        Random random(3);
        for (int i = 0; i < 240; ++i) {
            // Braces evaluate their parts from left to right, so the draws go to x, y and z in a
            // settled order.
            const Vec3 at{random.range(-120.f, 120.f), random.range(0.f, 6.f),
                          random.range(-120.f, 120.f)};
            const Vec3 size{random.range(0.2f, 14.f), random.range(1.f, 30.f),
                            random.range(0.2f, 14.f)};
            // Every third building is on layer 13 and every fourth is turned, so one in twelve is
            // both.
            GameObject& w = wall("Building", at, size, i % 3 == 0 ? 13 : 0);
            if (i % 4 == 0)
                w.transform().setEulerAngles({0.f, random.range(0.f, 90.f), 0.f});
        }
        wall("Plaza", {0, -1, 0}, {400.f, 0.5f, 400.f}); // spans too many cells to list
        wall("Twin", {50, 0, 50}, Vec3(2.f));
        wall("Twin", {50, 0, 50}, Vec3(2.f)); // the same place: ties go by listing order
        GameObject& ball = spawn("Ball");
        place(ball, {-30, 2, 10});
        attach<SphereCollider>(ball).radius = 3.f;
        zone("Zone", {10, 1, 10}, Vec3(8.f));
        for (int i = 0; i < 4; ++i)
            car("Car", {static_cast<float>(i) * 9.f - 20.f, 0.5f, -15.f});
        // Comes after everything is placed, so the first answers of the test go through the grid.
        step();
    }

    struct Ray {
        Vec3 origin, direction;
        float reach;
        int mask;
    };
    // The generator starts from the same seed on each call, so every call gives the same list. The
    // test relies on this when it compares two sets of answers index by index.
    std::vector<Ray> rays() {
        Random random(5);
        std::vector<Ray> out;
        // Directions with zero components are an edge case for a grid walk: along such an axis the
        // ray never reaches a next cell boundary.
        const Vec3 fixed[] = {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 1}};
        for (int i = 0; i < 400; ++i) {
            // Origins reach 150 while building centres stop at 120, so rays can start outside the
            // city as well as within it.
            const Vec3 origin{random.range(-150.f, 150.f), random.range(-2.f, 20.f),
                              random.range(-150.f, 150.f)};
            Vec3 direction = i < 5 ? fixed[i]
                                   : Vec3(random.range(-1.f, 1.f), random.range(-0.3f, 0.3f),
                                          random.range(-1.f, 1.f));
            const float reach = i % 3 == 0 ? physics::kInfinity : random.range(1.f, 200.f);
            out.push_back({origin, direction, reach, i % 5 == 0 ? (1 << 13) : physics::kAllLayers});
        }
        // Aimed at the Twins: they are 2 wide about x 50, so x 49 runs along the side of both,
        // with their near faces 19 ahead. Hit or not, both ways of looking must agree.
        out.push_back({{49.f, 0.f, 30.f}, {0, 0, 1}, physics::kInfinity, physics::kAllLayers});
        return out;
    }
    using Answers = std::vector<std::vector<std::pair<const Collider*, float>>>;
    // Gives one entry for each ray, in order, and an empty one for a miss, so the indexes stay in
    // line. The collider's address is kept beside the distance because the Twins share both name
    // and distance and could not be told apart otherwise.
    Answers answer(bool all) {
        Answers out;
        for (const Ray& r : rays()) {
            std::vector<std::pair<const Collider*, float>> hits;
            if (all) {
                for (const auto& h : physics().raycastAll(r.origin, r.direction, r.reach, r.mask))
                    hits.emplace_back(h.collider.get(), h.distance);
            } else if (const auto h = physics().raycast(r.origin, r.direction, r.reach, r.mask)) {
                hits.emplace_back(h->collider.get(), h->distance);
            }
            out.push_back(hits);
        }
        return out;
    }
};

TEST_F(PhysicsGridRayTest, RaysThroughTheGridFindWhatALookAtEveryColliderFinds) {
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "raycastAll" : "raycast");
        // Has to be taken before bodiesChanged(), while the step's grid is still in use.
        const Answers byGrid = answer(all);
        physics().bodiesChanged(); // the grid is no longer known to be current
        const Answers byAll = answer(all);
        ASSERT_EQ(byGrid.size(), byAll.size());
        std::size_t hits = 0;
        for (std::size_t i = 0; i < byGrid.size(); ++i) {
            // Compares order, colliders and distances exactly, with no tolerance: the grid may
            // only narrow down which colliders are tested, not alter a result.
            EXPECT_EQ(byGrid[i], byAll[i]) << "ray " << i;
            hits += byAll[i].size();
        }
        // Two sets of empty answers would agree too. With 401 rays this asks for more than 100
        // hits.
        EXPECT_GT(hits, byAll.size() / 4) << "the rays meet the city";
        // Without this step the second pass would begin with the grid still out of use and compare
        // the full look with itself.
        step(); // current again
    }
}

} // namespace
} // namespace engine::test

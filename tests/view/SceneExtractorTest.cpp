// What the 3D view takes from the world each frame, without a display: the things by mesh
// kind, the zones as marks in the legend's colours, the camera's pose, the gun in hand, the
// feedback of a shot and of a hit taken; and the draw plan staying a call per mesh kind
// however many things there are.
#include "view/SceneExtractor.h"
#include "tests/app/scenario/SessionFixture.h"
#include "view/DrawPlan.h"

#include <glm/gtc/epsilon.hpp>

#include <algorithm>
#include <string>

namespace view {
namespace {

using app::scenario::test::SessionFixture;

class SceneExtractorTest : public SessionFixture {
  protected:
    void loadFixture(const std::string& path) {
        ASSERT_TRUE(run("load-file " + path + "\nframes 1\n").ok) << path;
    }
    const FrameScene& take(float delta = 1.f / 60.f) {
        extractor.extract(engine().world(), delta, scene);
        return scene;
    }
    static bool near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
        return glm::all(glm::epsilonEqual(a, b, eps));
    }

    SceneExtractor extractor;
    FrameScene scene;
};

TEST_F(SceneExtractorTest, TheFixtureIsTakenApartByMeshKindAndSeenFromItsCamera) {
    loadFixture(VIEW_TEST_DATA "/view_box.json");
    const FrameScene& s = take();
    // The two boxes, as their colliders stand, and the land under them.
    const std::vector<Instance>& boxes = s.of(MeshKind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(s.land.size(), 1u);
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const Instance& i) {
        return near(i.position(), {0.f, 1.f, 10.f}) &&
               near({i.rows[0].x, i.rows[1].y, i.rows[2].z}, {2.f, 2.f, 2.f});
    }));
    // The player carries the camera: his own body is not drawn around it, the gun is.
    EXPECT_TRUE(s.of(MeshKind::Person).empty());
    EXPECT_TRUE(s.feedback.weaponInHand);
    EXPECT_EQ(s.weapon.size(), 1u);
    ASSERT_TRUE(s.camera.valid);
    EXPECT_TRUE(near(s.camera.position, {0.f, 1.6f, 0.f}));
    EXPECT_TRUE(near(s.camera.forward(), {0.f, 0.f, 1.f}));
    EXPECT_FLOAT_EQ(s.camera.farPlane, 500.f);
    EXPECT_TRUE(s.hasGround);
}

TEST_F(SceneExtractorTest, ZonesAreMarkedInTheLegendsColoursAndTheTargetCarriesABeacon) {
    loadFixture(PURSUIT_TEST_DATA "/scenes/window_fixture.json");
    const FrameScene& s = take();
    ASSERT_EQ(s.marks.size(), 1u);
    const Instance& zone = s.marks.front();
    EXPECT_GT(zone.colour.b, zone.colour.r + 0.3f) << "a car zone is blue";
    EXPECT_LT(zone.colour.a, 1.f) << "and see-through";
    EXPECT_NEAR(zone.position().x, -10.f, 1e-3f);
    EXPECT_LT(zone.position().y, 0.5f) << "on the ground, not in the air";
    // The car the minimap marks gets a beacon over it.
    ASSERT_EQ(s.beacons.size(), 1u);
    EXPECT_NEAR(s.beacons.front().position().z, -10.f, 1e-3f);
    EXPECT_GT(s.beacons.front().position().y, 10.f);
    // Two enemies, one of them down (fallen over a few frames).
    for (int i = 0; i < 30; ++i)
        take();
    const std::vector<Instance>& people = s.of(MeshKind::Person);
    ASSERT_EQ(people.size(), 3u); // the player, seen from no camera of his, and the two
    EXPECT_EQ(std::count_if(people.begin(), people.end(),
                            [](const Instance& i) { return i.params.w >= 0.99f; }),
              1);
}

TEST_F(SceneExtractorTest, AShotFlashesAndLeavesATracerAndAHitTakenReddensTheEdge) {
    loadFixture(VIEW_TEST_DATA "/view_box.json");
    take();
    EXPECT_EQ(take().feedback.hurt, 0.f);
    ASSERT_TRUE(run("call /Player/Eye/Gun:Weapon.Fire()\n").ok);
    const FrameScene& shot = take();
    ASSERT_EQ(shot.streaks.size(), 1u);
    // The tracer ends on the red box straight ahead, 9 m out (its near face).
    EXPECT_NEAR(shot.streaks.front().to.z, 9.f, 0.05f);
    EXPECT_FALSE(shot.particles.empty()) << "the muzzle flash and the sparks";
    EXPECT_GT(shot.feedback.recoil, 0.f);
    EXPECT_EQ(shot.feedback.hitMarker, 0.f) << "a box is not an enemy";
    // The flash is gone in a moment; the tracer was for one frame.
    for (int i = 0; i < 60; ++i)
        take();
    EXPECT_TRUE(scene.streaks.empty());
    EXPECT_TRUE(scene.particles.empty());

    ASSERT_TRUE(run("damage /Player 10\n").ok);
    EXPECT_NEAR(take().feedback.hurt, 1.f, 0.05f);
    for (int i = 0; i < 120; ++i)
        take();
    EXPECT_EQ(scene.feedback.hurt, 0.f) << "the red edge fades";
}

TEST_F(SceneExtractorTest, AShotThatHitsAnEnemyMarksTheCrosshairForAMoment) {
    loadFixture(VIEW_TEST_DATA "/view_enemy.json");
    take();
    EXPECT_EQ(scene.feedback.weaponSlot, 4) << "the rifle's model in hand";
    ASSERT_TRUE(run("call /Player/Eye/Rifle:Weapon.Fire()\n").ok);
    const FrameScene& shot = take();
    EXPECT_NEAR(shot.feedback.hitMarker, 1.f, 0.1f);
    ASSERT_EQ(shot.streaks.size(), 1u);
    EXPECT_NEAR(shot.streaks.front().to.z, 5.7f, 0.05f) << "the tracer ends on the enemy";
    for (int i = 0; i < 30; ++i)
        take();
    EXPECT_EQ(scene.feedback.hitMarker, 0.f);
}

TEST(DrawPlan, ACallPerMeshKindAndPassHoweverManyThingsThereAre) {
    FrameScene s;
    s.camera.valid = true;
    for (int i = 0; i < 1000; ++i)
        s.of(MeshKind::Box).push_back(boxInstance({i, 0, 0}, glm::mat3(1.f), glm::vec3(1.f), {}));
    for (int i = 0; i < 50; ++i)
        s.of(MeshKind::Person)
            .push_back(boxInstance({0, 0, i}, glm::mat3(1.f), glm::vec3(1.f), {}));
    s.marks.resize(7);
    s.particles.resize(40);
    s.particles[3].additive = true;
    std::vector<DrawCall> calls;
    planFrame(s, calls);
    auto count = [&](Pass p) {
        return std::count_if(calls.begin(), calls.end(),
                             [p](const DrawCall& c) { return c.pass == p; });
    };
    EXPECT_EQ(count(Pass::Shadow), 2);
    EXPECT_EQ(count(Pass::Opaque), 2);
    EXPECT_EQ(count(Pass::Marks), 1);
    EXPECT_EQ(count(Pass::Particles), 2) << "blended, then added";
    EXPECT_EQ(calls.size(), 8u); // and the sky
    // The people follow the boxes in the instance buffer.
    const auto people = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) {
        return c.pass == Pass::Opaque && c.mesh == MeshKind::Person;
    });
    ASSERT_NE(people, calls.end());
    EXPECT_EQ(people->first, 1000u);
    EXPECT_EQ(people->count, 50u);

    // No camera: the sky alone.
    s.camera.valid = false;
    planFrame(s, calls);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls.front().pass, Pass::Sky);
}

TEST(RayHit, MeetsTheNearestInstanceAheadAndNotOneItStartsIn) {
    FrameScene s;
    s.of(MeshKind::Box).push_back(boxInstance({0, 0, 10}, glm::mat3(1.f), glm::vec3(1.f), {}));
    s.of(MeshKind::Box).push_back(boxInstance({0, 0, 20}, glm::mat3(1.f), glm::vec3(1.f), {}));
    s.of(MeshKind::Person).push_back(boxInstance({0, 0, 0}, glm::mat3(1.f), glm::vec3(0.5f), {}));
    const glm::mat3 turned = glm::mat3_cast(glm::angleAxis(0.785398f, glm::vec3(0, 1, 0)));
    s.of(MeshKind::Car).push_back(boxInstance({10, 0, 0}, turned, glm::vec3(1.f), {}));
    struct Case {
        glm::vec3 from, direction;
        float range;
        bool hit;
        float distance;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 100.f, true, 9.f},             // from inside the person: the box
        {{0, 0, 15}, {0, 0, 1}, 100.f, true, 4.f},            // between the boxes: the far one
        {{0, 0, 0}, {0, 0, 1}, 5.f, false, 5.f},              // out of range
        {{3, 0, 0}, {0, 0, 1}, 100.f, false, 100.f},          // beside them
        {{0, 0, 0}, {1, 0, 0}, 100.f, true, 10.f - 1.41421f}, // the turned car's corner
    };
    for (const Case& c : cases) {
        float distance = 0.f;
        EXPECT_EQ(rayHit(s, c.from, c.direction, c.range, distance), c.hit) << c.from.z;
        EXPECT_NEAR(distance, c.distance, 1e-3f) << c.from.x << " " << c.from.z;
    }
}

} // namespace
} // namespace view

/*
 * Checks where BikeSpawn puts the bike beside the level's spawn point, and where Spawner drops its
 * copies. Spawn looks to the right of a temporary probe, then to the left, and places and
 * activates the bike on the first free side; with both blocked it leaves the bike off and unmoved.
 * StartSpawn adds a press of the enter button, which leads into the delayed mount. Cases share one
 * scene, so reset has to run before each placement to clear obstacles and put the bike back.
 */
#include "game/mission/BikeSpawn.h"
#include "engine/physics/PrimitiveColliders.h"
#include "game/mission/Spawner.h"
#include "tests/game/mission/MissionFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;
using game::BikeSpawn;

// The fixture's spawn point stands at (10, -57, 20) facing world +X, so the probe sits at
// (10, -60, 20), its right is world -Z and its forward world +X; BikeDistance is 8.
const Vec3 placedRight{12, -58, 18};
// From the spawn point: 2 ahead takes x from 10 to 12, 1 down takes y from -57 to -58, and 8 / 4 =
// 2 to the left takes z from 20 to 22. The right-hand place differs only in z, 20 - 2 = 18.
const Vec3 placedLeft{12, -58, 22};
// Far from both places, so a bike that was not moved cannot pass for a placed one.
const Vec3 bikeStart{0, -58, -40};

// An obstacle given by its centre and full edge lengths: wallRight, 0.4 deep around z 19.4, spans
// 19.2 to 19.6.
struct Box {
    Vec3 center;
    Vec3 size;
};
// Just right of the probe (within the one-unit right test).
const Box wallRight{{10, -60, 19.4f}, {2, 2, 0.4f}};
// Right of the probe but past one unit.
const Box pastRight{{10, -60, 18.5f}, {2, 2, 0.4f}};
// Left of the probe within BikeDistance, and past it.
const Box wallLeft{{10, -60, 26}, {2, 2, 1}};
// Its near face is at 28.6 - 0.5 = 28.1, which is 8.1 from the probe and just out of reach; that
// of wallLeft is at 25.5, only 5.5 away.
const Box pastLeft{{10, -60, 28.6f}, {2, 2, 1}};
// A ground the probe is buried in: a ray that starts inside a collider does not hit it.
const Box ground{{10, -61, 20}, {50, 2.5f, 50}};

class BikeSpawnTest : public ::test::MissionFixture {
  protected:
    BikeSpawn& spawner() { return *at("/GameController")->getComponent<BikeSpawn>(); }
    GameObject& addBox(const Box& box) {
        GameObject& o = world().createObject("Obstacle");
        o.transform().setPosition(box.center);
        o.addComponent<engine::BoxCollider>()->size = box.size;
        obstacles.push_back(&o);
        return o;
    }
    // Back to the state a dismount leaves: the bike off where it was, nothing in the way.
    void reset() {
        for (GameObject* o : obstacles)
            o->destroy();
        // The list holds plain pointers to objects the world owns, so it is emptied once they are
        // destroyed; a second reset must not touch them again.
        obstacles.clear();
        bike().setActive(false);
        bike().transform().setPosition(bikeStart);
        bike().transform().setEulerAngles({0, 0, 0});
        // An earlier activation may have left the camera on, and the check that a new one brings
        // it up would then prove nothing.
        at("/BikeCamera")->setActive(false);
        engine->frame();
    }
    engine::Transform& spawnPoint() { return at("/Chapters/Chapter0/Level1/Spawn")->transform(); }
    // A quaternion and its negative describe the same rotation, so the size of the dot product is
    // compared with 1, not its sign.
    bool sameRotation(engine::Quat a, engine::Quat b) {
        return std::fabs(std::fabs(glm::dot(a, b)) - 1.f) < 1e-4f;
    }

    std::vector<GameObject*> obstacles;
};

TEST_F(BikeSpawnTest, TheBikeGoesAQuarterOfBikeDistanceToTheFreeSideOrNowhere) {
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        std::optional<Vec3> placed; // empty: both sides blocked, no bike
        // Whether the right-hand test met something. A wall 1.3 away does not count, so it has to
        // leave HitRight empty as well as the place unchanged.
        bool rightHit;
    };
    const std::vector<Case> cases = {
        {"nothing either side", {}, placedRight, false},
        {"a wall past one unit to the right", {pastRight}, placedRight, false},
        {"buried in the ground", {ground}, placedRight, false},
        {"a wall just right", {wallRight}, placedLeft, true},
        {"a wall just right, another past BikeDistance left",
         {wallRight, pastLeft},
         placedLeft,
         true},
        {"walls both sides", {wallRight, wallLeft}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        for (const Box& b : c.boxes)
            addBox(b);
        spawner().Spawn();
        EXPECT_EQ(static_cast<bool>(spawner().HitRight), c.rightHit);
        if (c.placed) {
            EXPECT_TRUE(bike().activeSelf());
            EXPECT_TRUE(active("/BikeCamera")) << "activation brings the presentation up";
            EXPECT_TRUE(near(bike().transform().position(), *c.placed));
            EXPECT_TRUE(sameRotation(bike().transform().rotation(), spawnPoint().rotation()));
        } else {
            // HitLeft is checked only here, since a bike is refused only after the left side has
            // been tried too.
            EXPECT_TRUE(static_cast<bool>(spawner().HitLeft));
            EXPECT_FALSE(bike().activeSelf());
            EXPECT_FALSE(active("/BikeCamera"));
            EXPECT_TRUE(near(bike().transform().position(), bikeStart));
        }
        // The probe may outlive the call to Spawn, so a frame passes before its absence is
        // checked.
        engine->frame();
        EXPECT_EQ(at("/Bike Spawn Probe"), nullptr) << "the probe is removed";
    }
}

TEST_F(BikeSpawnTest, TheBikeStandsOneBelowAndTwoAheadOfWhereverTheSpawnPointIs) {
    struct Case {
        Vec3 position, euler, placed;
    };
    // Facing +Z the right is +X; facing -X the right is +Z.
    for (const Case& c :
         {Case{{0, 5, 0}, {0, 0, 0}, {2, 4, 2}}, Case{{-3, -20, 7}, {0, -90, 0}, {-5, -21, 9}}}) {
        SCOPED_TRACE(c.euler.y);
        reset();
        // First case: 2 right and 2 ahead along +X and +Z, 1 down, so (0, 5, 0) gives (2, 4, 2).
        // Second: ahead is -X and right is +Z, so (-3, -20, 7) gives (-5, -21, 9).
        spawnPoint().setPosition(c.position);
        spawnPoint().setEulerAngles(c.euler);
        spawner().Spawn();
        EXPECT_TRUE(near(bike().transform().position(), c.placed));
        EXPECT_NEAR(bike().transform().position().y, c.position.y - 1.f, 1e-4f);
    }
}

TEST_F(BikeSpawnTest, StartSpawnPressesTheHiddenEnterButtonWhetherOrNotABikeWasPlaced) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "free");
        reset();
        if (blocked) {
            addBox(wallRight);
            addBox(wallLeft);
        }
        // Set beforehand because the enter button clears it; finding it false afterwards shows
        // that the press went through, even with no bike to mount.
        controller().isShooter = true;
        ASSERT_FALSE(active("/Controls/Enter"));
        spawner().StartSpawn();
        runFor(0.2);
        EXPECT_FALSE(controller().isShooter);
        EXPECT_EQ(bike().activeSelf(), !blocked);
        EXPECT_EQ(drop().opened, !blocked) << "the press mounts a placed bike 0.1 s later";
        // Dismounted again for the next case.
        if (!blocked)
            drop().BikeExitbtn();
        // The exit switches the bike off a frame later, so that has to be over before the next
        // reset and spawn.
        runFor(0.1);
    }
}

TEST_F(BikeSpawnTest, SpawnerDropsACopyToTheStreetHeightBelowItself) {
    GameObject& dropper = *at("/Dropper");
    auto& spawner = *dropper.getComponent<game::Spawner>();
    spawner.Spawn();
    // Moved between the drops to show that x and z are read at each call, while the height stays
    // at -58.28 whether the spawner is high or low.
    dropper.transform().setPosition({-7, 30, 4});
    spawner.Spawn();

    std::vector<GameObject*> crates;
    for (const auto& root : world().activeScene()->roots())
        if (root->name() == "Crate")
            crates.push_back(root.get());
    // Guards the indexing below, which takes the crates in the order they were dropped.
    ASSERT_EQ(crates.size(), 2u);
    EXPECT_TRUE(near(crates[0]->transform().position(), {5, -58.28f, -3}));
    EXPECT_TRUE(near(crates[1]->transform().position(), {-7, -58.28f, 4}));
    for (GameObject* crate : crates) {
        EXPECT_EQ(crate->parent(), nullptr);
        EXPECT_TRUE(near(crate->transform().eulerAngles(), {0, 45, 0}, 1e-3f))
            << "the template's own rotation";
        EXPECT_TRUE(near(crate->find("Lid")->transform().localPosition(), {0, 1, 0}));
    }
    EXPECT_TRUE(near(dropper.transform().position(), {-7, 30, 4})) << "the spawner itself stays";
}

} // namespace

// Hunting enemies walking for the on-foot player (the fixture tests/data/scenes/shooter_hunt.json):
// round a wall by the road, stopping inside their reach; the idle and the dead stand still;
// a zombie strikes only within its melee reach; no blow goes through a building.
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyAttack.h"
#include "kits/vehicles/Steering.h"
#include "tests/kits/shooter/ShooterFixture.h"

#include <glm/geometric.hpp>

#include <string>

namespace kits::test {
namespace {

using engine::Vec3;
using vehicles::groundDistance;

class EnemyHuntTest : public ShooterFixture {
  protected:
    EnemyHuntTest() {
        world().setSceneBuilder(loader.builder());
        auto error = world().loadFileNow("scenes/shooter_hunt.json");
        EXPECT_FALSE(error.has_value()) << *error;
        player = world().findByPath("/Player/PlayerMain")->getComponent<shooter::PlayerCharacter>();
    }
    ~EnemyHuntTest() override { engine->shutdown(); }

    engine::GameObject& enemyObject(const std::string& name) {
        return *world().findByPath("/Enemies/" + name);
    }
    Vec3 where(const std::string& name) { return enemyObject(name).transform().position(); }
    Vec3 playerAt() const { return player->transform().position(); }
    // Only the named enemies take part.
    void only(std::initializer_list<std::string> names) {
        for (const char* name : {"Gunman", "Idle", "Doomed", "Zombie"})
            enemyObject(name).setActive(std::find(names.begin(), names.end(), name) != names.end());
    }
    // Whether a walker's box (0.6 m wide) overlaps the wall (x -6..6, z 9.5..10.5).
    static bool inWall(Vec3 p) { return std::abs(p.x) < 6.3f && std::abs(p.z - 10.f) < 0.8f; }

    engine::SceneLoader loader{registry, PURSUIT_TEST_DATA};
    shooter::PlayerCharacter* player = nullptr;
};

TEST_F(EnemyHuntTest, AHunterGoesRoundTheWallAndStopsInsideItsReach) {
    only({"Gunman"});
    auto& ai = *enemyObject("Gunman").getComponent<shooter::EnemyAI>();
    EXPECT_FLOAT_EQ(ai.stopDistance(), 5.f) << "a metre inside a reach of 6";
    float nearest = groundDistance(where("Gunman"), playerAt());
    for (int frame = 0; frame < 30 * 60; ++frame) {
        frames(1);
        const Vec3 p = where("Gunman");
        ASSERT_FALSE(inWall(p)) << "frame " << frame << " at " << p.x << "," << p.z;
        nearest = std::min(nearest, groundDistance(p, playerAt()));
    }
    const float distance = groundDistance(where("Gunman"), playerAt());
    EXPECT_LE(distance, ai.stopDistance() + 0.1f) << "got near the player";
    EXPECT_GT(nearest, ai.stopDistance() - 0.2f) << "never walked into the player";
    EXPECT_FALSE(ai.isWalking());
    EXPECT_TRUE(enemyObject("Gunman").getComponent<engine::Rigidbody>()->isKinematic)
        << "standing, out of the physics steps";
    EXPECT_NEAR(where("Gunman").y, 0.f, 1e-3f) << "on the ground";
    const Vec3 facing = enemyObject("Gunman").transform().forward();
    const Vec3 toPlayer = glm::normalize(Vec3(-where("Gunman").x, 0.f, -where("Gunman").z));
    EXPECT_GT(glm::dot(facing, toPlayer), 0.99f) << "faces the player";
    EXPECT_NEAR(glm::length(playerAt()), 0.f, 1e-3f) << "the player was not pushed";

    // The player steps away: the hunt follows, by the straight way now that it is clear.
    player->transform().setPosition({-12, 0, -4});
    frames(6 * 60);
    EXPECT_LE(groundDistance(where("Gunman"), playerAt()), ai.stopDistance() + 0.1f);
    EXPECT_GT(groundDistance(where("Gunman"), playerAt()), ai.stopDistance() - 0.2f);
}

TEST_F(EnemyHuntTest, OnlyALivingEnabledHunterWalks) {
    only({"Idle", "Doomed"});
    const Vec3 idleFrom = where("Idle");
    const Vec3 doomedFrom = where("Doomed");
    frames(60);
    EXPECT_LT(glm::length(where("Idle") - idleFrom), 1e-3f) << "not hunting: stays";
    EXPECT_GT(groundDistance(where("Doomed"), doomedFrom), 2.5f) << "hunting: walks at 3 m/s";
    EXPECT_FALSE(enemyObject("Doomed").getComponent<engine::Rigidbody>()->isKinematic);

    auto& doomed = *enemyObject("Doomed").getComponent<shooter::EnemyCharacter>();
    doomed.ApplyDamage(1000.f, {}, false);
    frames(1);
    const Vec3 fell = where("Doomed");
    frames(60);
    EXPECT_LT(glm::length(where("Doomed") - fell), 1e-3f) << "dead: stops at once";

    // A hunter switched off stands still and walks on once it is on again.
    auto& idle = *enemyObject("Idle").getComponent<shooter::EnemyAI>();
    idle.huntPlayer = true;
    idle.setEnabled(false);
    frames(60);
    EXPECT_LT(glm::length(where("Idle") - idleFrom), 1e-3f) << "disabled: stays";
    idle.setEnabled(true);
    frames(60);
    EXPECT_GT(groundDistance(where("Idle"), idleFrom), 2.5f);

    // Once the player is dead nobody comes any nearer.
    player->ApplyDamage(1000.f, {}, false);
    frames(1);
    const Vec3 stoodAt = where("Idle");
    frames(60);
    EXPECT_LT(glm::length(where("Idle") - stoodAt), 1e-3f) << "the player is dead: stays";
}

TEST_F(EnemyHuntTest, AZombieStrikesOnlyWithinItsMeleeReach) {
    only({"Zombie"});
    auto& ai = *enemyObject("Zombie").getComponent<shooter::EnemyAI>();
    const float reach = enemyObject("Zombie").getComponent<shooter::EnemyAttack>()->range;
    int firstBlow = -1;
    for (int frame = 0; frame < 15 * 60 && firstBlow < 0; ++frame) {
        const float distance = groundDistance(where("Zombie"), playerAt());
        frames(1);
        if (player->hitPoints < 100.f) {
            firstBlow = frame;
            EXPECT_LE(distance, reach) << "struck from " << distance << " m";
        }
    }
    ASSERT_GE(firstBlow, 0) << "the zombie came and struck";
    EXPECT_FLOAT_EQ(player->hitPoints, 95.f);
    // About 22 m at 2.5 m/s, then a full interval in reach before the first blow.
    EXPECT_NEAR(firstBlow / 60.f, (22.36f - ai.stopDistance()) / 2.5f + 1.f, 0.6f);
    EXPECT_GT(groundDistance(where("Zombie"), playerAt()), 1.2f - 0.05f) << "keeps an arm's length";
    frames(2 * 60 + 10); // a frame's rounding either way
    EXPECT_FLOAT_EQ(player->hitPoints, 85.f) << "a blow a second";

    // Out of its reach the blows stop until it has caught up again.
    player->transform().setPosition({0, 0, -30});
    frames(1);
    const float left = player->hitPoints;
    frames(2 * 60);
    EXPECT_FLOAT_EQ(player->hitPoints, left);
    EXPECT_TRUE(ai.isWalking());
}

TEST_F(EnemyHuntTest, NoBlowThroughABuilding) {
    only({"Gunman"});
    auto& ai = *enemyObject("Gunman").getComponent<shooter::EnemyAI>();
    auto& attack = *enemyObject("Gunman").getComponent<shooter::EnemyAttack>();
    ai.walkSpeed = 0.f; // stands behind the wall, the player well within its reach
    ai.attacking = true;
    attack.range = 30.f;
    frames(5 * 60);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.f) << "the wall stands between them";
    // Out from behind the wall, still in reach: the blow held back comes within a moment, the
    // next one an interval later.
    player->transform().setPosition({-20, 0, 0});
    frames(18);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.f - attack.damage);
    frames(static_cast<int>(attack.interval * 60) + 2);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.f - 2 * attack.damage);
}

// A gunman's shot goes through no stopped vehicle (a solid body) between him and the player;
// with the vehicle gone the shots come. Another person in the way does not shield the player.
TEST_F(EnemyHuntTest, NoShotThroughAVehicleInTheWay) {
    only({"Gunman"});
    auto& ai = *enemyObject("Gunman").getComponent<shooter::EnemyAI>();
    auto& attack = *enemyObject("Gunman").getComponent<shooter::EnemyAttack>();
    ai.walkSpeed = 0.f;
    ai.attacking = true;
    attack.range = 30.f;
    player->transform().setPosition({-20, 0, 22}); // in the open, level with the gunman
    engine::GameObject& van = spawn("Van", {-10, 0, 22});
    auto* body = van.addComponent<engine::Rigidbody>();
    body->isKinematic = true;
    auto* box = van.addComponent<engine::BoxCollider>();
    box->size = {2.2f, 2.f, 5.f};
    box->center = {0.f, 1.f, 0.f};
    frames(5 * 60);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.f) << "the van stands between them";
    van.setActive(false);
    frames(static_cast<int>(attack.interval * 60) + 2);
    EXPECT_LT(player->hitPoints, 100.f) << "the way is clear";
}

} // namespace
} // namespace kits::test

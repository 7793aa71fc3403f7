/*
 * Covers the life and death of the shooter characters: how damage lowers hit points, when a death
 * or a ragdoll is reported, and what follows from it for the enemy's AI, the health display and
 * the NPC registry. Damage enters through ApplyDamage, directly, by its registered operation or
 * from an EnemyAttack. The fixture's lists `died`, `ragdolls` and `playerDeaths` collect the
 * reports, so a repeated report shows as an extra entry. Tests of components that find each other
 * or act over time need frames to run before they check.
 */
#include "engine/meta/TypeInfo.h"
#include "engine/ui/Image.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyAttack.h"
#include "kits/shooter/HealthDisplay.h"
#include "kits/shooter/NpcRegistry.h"
#include "tests/kits/shooter/ShooterFixture.h"

namespace kits::test {
namespace {

using shooter::EnemyCharacter;
using shooter::PlayerCharacter;
using Names = std::vector<std::string>;

class ShooterCharacterTest : public ShooterFixture {};

TEST_F(ShooterCharacterTest, EnemyDamageKillsAtZeroAndReportsEachDeathOnce) {
    struct Case {
        const char* name;
        std::vector<float> blows;
        bool ragdoll;
        float hitPoints;
        bool dead;
    };
    const std::vector<Case> cases = {
        {"one short of death", {60.f, 39.f}, true, 1.f, false},
        {"exactly zero", {60.f, 40.f}, true, 0.f, true},
        {"overkill stops at zero", {250.f}, true, 0.f, true},
        {"blows after death change nothing", {100.f, 30.f, 30.f}, true, 0.f, true},
        {"no ragdoll: a plain death", {100.f}, false, 0.f, true},
        {"nothing for a zero or negative blow", {0.f, -20.f}, true, 100.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists belong to the fixture and would otherwise carry reports over from the previous
        // case, breaking the counts below.
        died.clear();
        ragdolls.clear();
        EnemyCharacter& e = enemy("Gangster");
        e.ragdollOnDeath = c.ragdoll;
        for (float blow : c.blows)
            e.ApplyDamage(blow, nullptr, false);
        EXPECT_FLOAT_EQ(e.hitPoints, c.hitPoints);
        EXPECT_EQ(e.dead, c.dead);
        // The blows {100, 30, 30} hit three times but must leave one entry, since only the blow
        // that reaches zero reports a death.
        EXPECT_EQ(died.size(), c.dead ? 1u : 0u);
        // The ragdoll report needs both a death and the flag; without the flag the enemy is dead
        // but the list stays empty.
        EXPECT_EQ(ragdolls.size(), c.dead && c.ragdoll ? 1u : 0u);
        e.gameObject().destroy();
    }
}

TEST_F(ShooterCharacterTest, RagdollIsReportedOncePerCharacter) {
    EnemyCharacter& a = enemy("A");
    EnemyCharacter& b = enemy("B", {5, 0, 0});
    a.ApplyDamage(100.f, nullptr, false);
    a.BecomeRagdoll();
    a.ApplyDamage(100.f, nullptr, true);
    // Going limp while alive kills too, still once.
    b.BecomeRagdoll();
    b.BecomeRagdoll();
    b.ApplyDamage(10.f, nullptr, false);
    // A dies by damage and B by going limp, and each then gets further calls. One entry apiece in
    // both lists shows that either way in closes off the other.
    EXPECT_EQ(ragdolls, (Names{"A", "B"}));
    EXPECT_EQ(died, (Names{"A", "B"}));
    EXPECT_TRUE(b.dead);
}

TEST_F(ShooterCharacterTest, ADisabledDamageComponentTakesNoDamage) {
    EnemyCharacter& rider = enemy("Rider");
    rider.setEnabled(false);
    rider.ApplyDamage(500.f, nullptr, false);
    // The blow is lost, not held back: the hit points are still full when the component is
    // switched on again.
    EXPECT_FLOAT_EQ(rider.hitPoints, 100.f);
    rider.setEnabled(true);
    rider.ApplyDamage(500.f, nullptr, false);
    EXPECT_TRUE(rider.dead);
}

TEST_F(ShooterCharacterTest, DeathStopsTheEnemysFighting) {
    EnemyCharacter& e = enemy("Gangster");
    auto* ai = e.gameObject().addComponent<shooter::EnemyAI>();
    auto* attack = e.gameObject().addComponent<shooter::EnemyAttack>();
    ai->AttackInBetween();
    e.ApplyDamage(100.f, nullptr, false);
    EXPECT_FALSE(ai->attacking);
    EXPECT_FALSE(ai->enabled());
    EXPECT_FALSE(attack->enabled());
    // Being disabled does not stop a direct call from running, so the refusal has to come from the
    // call itself.
    ai->AttackInBetween(); // a dead enemy does not take up the fight again
    EXPECT_FALSE(ai->attacking);
}

TEST_F(ShooterCharacterTest, PlayerDamageKillsAtZeroAndReportsTheDeathOnce) {
    PlayerCharacter& p = player();
    engine::GameObject& heli = spawn("Helicopter");
    p.ApplyDamage(8.f, engine::Ref<engine::GameObject>(heli), false);
    EXPECT_FLOAT_EQ(p.hitPoints, 92.f);
    EXPECT_EQ(p.lastAttacker.get(), &heli);
    EXPECT_TRUE(playerDeaths.empty());
    // 100 - 8 - 91 leaves exactly 1, so the next blow of 8 overshoots and must stop at 0 instead
    // of -7. The second 8 lands on a dead player and must not report again.
    p.ApplyDamage(91.f, nullptr, true);
    EXPECT_FLOAT_EQ(p.hitPoints, 1.f);
    EXPECT_TRUE(p.lastHitWasMelee);
    p.ApplyDamage(8.f, nullptr, false);
    p.ApplyDamage(8.f, nullptr, false);
    EXPECT_FLOAT_EQ(p.hitPoints, 0.f);
    EXPECT_TRUE(p.dead);
    EXPECT_EQ(playerDeaths, (Names{"Player"}));
}

TEST_F(ShooterCharacterTest, DamageReachesThePlayerThroughItsRegisteredOperation) {
    PlayerCharacter& p = player();
    const engine::meta::TypeInfo* type = registry.find("PlayerCharacter");
    ASSERT_NE(type, nullptr);
    const engine::meta::OpInfo* op = type->op("ApplyDamage");
    ASSERT_NE(op, nullptr);
    // The values follow the parameter order of ApplyDamage: amount, attacker, melee. The empty Ref
    // means that there is no attacker.
    const std::vector<engine::meta::Value> args = {8.f, engine::Ref<engine::GameObject>(), false};
    EXPECT_TRUE(op->call(static_cast<engine::Component*>(&p), args).ok);
    EXPECT_FLOAT_EQ(p.hitPoints, 92.f);
    for (const char* name : {"hitPoints", "maximumHitPoints", "restarting"})
        EXPECT_NE(type->field(name), nullptr) << name;
}

TEST_F(ShooterCharacterTest, TheCrosshairTurnsRedOverAnEnemyAndWhiteOtherwise) {
    PlayerCharacter& p = player();
    auto* image = spawn("Crosshair").addComponent<engine::ui::Image>();
    p.crosshairImage = image;
    p.crosshairSprite = "cross";
    // The update copies the player's sprite name to the image as well as setting the colour, so
    // both crosshair fields are filled in first.
    p.UpdateCrosshair(true);
    EXPECT_EQ(image->sprite, "cross");
    EXPECT_EQ(image->color, (engine::Color{1.f, 0.f, 0.f, 1.f}));
    p.UpdateCrosshair(false);
    EXPECT_EQ(image->color, (engine::Color{1.f, 1.f, 1.f, 1.f}));
}

TEST_F(ShooterCharacterTest, TheHealthDisplayFollowsTheFirstPlayerInTheScene) {
    PlayerCharacter& p = player();
    auto* display = spawn("Hud").addComponent<shooter::HealthDisplay>();
    // Nobody hands the player to the display; it finds one by itself during this frame.
    frames(1);
    EXPECT_EQ(display->playerCharacter.get(), &p);
    EXPECT_FLOAT_EQ(display->displayedHitPoints, 100.f);
    p.ApplyDamage(30.f, nullptr, false);
    frames(1);
    EXPECT_FLOAT_EQ(display->displayedHitPoints, 70.f);
    // 200 is far more than the 70 left, so the display must show 0 and not -130.
    p.ApplyDamage(200.f, nullptr, false);
    frames(1);
    EXPECT_FLOAT_EQ(display->displayedHitPoints, 0.f);
}

TEST_F(ShooterCharacterTest, EnemiesJoinTheRegistryAndTakeItsPlayer) {
    PlayerCharacter& p = player();
    // This local hides the fixture's type registry of the same name for the rest of the test.
    auto* registry = spawn("Npcs").addComponent<shooter::NpcRegistry>();
    registry->playerCharacter = &p;
    EnemyCharacter& a = enemy("A", {0, 0, 5});
    EnemyCharacter& b = enemy("B", {0, 0, 9});
    auto* ai = a.gameObject().addComponent<shooter::EnemyAI>();
    // The enemies are not added to the registry by hand: they join it during this frame, and the
    // AI takes its player from it.
    frames(1);
    EXPECT_EQ(registry->npcs.size(), 2u);
    EXPECT_EQ(ai->playerCharacter.get(), &p);
    b.ApplyDamage(100.f, nullptr, false);
    // A dead enemy stays in `npcs` and is left out of the count only. Destroying the object is
    // what takes it off the list, so the single entry at the end is the dead B.
    EXPECT_EQ(registry->AliveCount(), 1);
    a.gameObject().destroy();
    frames(1);
    EXPECT_EQ(registry->npcs.size(), 1u);
}

TEST_F(ShooterCharacterTest, AHuntingEnemyHitsTheLivingPlayerWithinReach) {
    PlayerCharacter& p = player();
    EnemyCharacter& e = enemy("Gangster", {0, 0, 10});
    auto* ai = e.gameObject().addComponent<shooter::EnemyAI>();
    auto* attack = e.gameObject().addComponent<shooter::EnemyAttack>();
    attack->damage = 5.f;
    attack->interval = 0.5f;
    attack->range = 20.f;
    frames(30);
    EXPECT_FLOAT_EQ(p.hitPoints, 100.f) << "no blows before the attack starts";

    ai->AttackInBetween();
    EXPECT_TRUE(ai->huntPlayer);
    frames(1);
    EXPECT_FLOAT_EQ(p.hitPoints, 100.f) << "the first blow waits a full interval";
    const float dt = engine->time().deltaTime;
    ASSERT_GT(dt, 0.f);
    // One second's worth of frames, worked out from the real frame time, spans two intervals of
    // 0.5 s, enough for at least one blow.
    frames(static_cast<int>(1.0f / dt) + 1);
    EXPECT_LT(p.hitPoints, 100.f);
    EXPECT_EQ(p.lastAttacker.get(), &e.gameObject());

    const float before = p.hitPoints;
    // The enemy started at z = 10, so the player is now some 90 m away against a range of 20.
    p.transform().setPosition({0, 0, 100}); // out of reach
    frames(static_cast<int>(1.0f / dt) + 1);
    EXPECT_FLOAT_EQ(p.hitPoints, before);
}

} // namespace
} // namespace kits::test

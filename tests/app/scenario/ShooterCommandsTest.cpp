// `damage` and `kill`: what they refuse, and that their kills reach the shooter kit's hub.
#include "kits/shooter/ShooterEvents.h"
#include "tests/app/scenario/SessionFixture.h"

#include <string>
#include <vector>

namespace app::scenario::test {
namespace {

using Names = std::vector<std::string>;

// Records what the shooter hub announces, by object name and in order of arrival, so tests can
// compare whole lists and notice a second report of one death.
class ShooterCommandsTest : public SessionFixture {
  protected:
    // The base class's runner, game and session are already built when this body runs, so scripts
    // can be run from it. EXPECT is used because gtest's fatal assertions do not compile in a
    // constructor.
    ShooterCommandsTest() {
        EXPECT_TRUE(load("shooter_damage.json").ok);
        auto& hub = kits::shooter::ShooterEvents::current();
        connections.push_back(
            hub.onEnemyDied.connect([this](engine::GameObject& o) { died.push_back(o.name()); }));
        connections.push_back(hub.onEnemyRagdoll.connect(
            [this](engine::GameObject& o) { ragdolls.push_back(o.name()); }));
        connections.push_back(hub.onPlayerDied.connect(
            [this](engine::GameObject& o) { playerDeaths.push_back(o.name()); }));
    }
    std::vector<kits::shooter::Connection> connections;
    Names died, ragdolls, playerDeaths;
};

TEST_F(ShooterCommandsTest, WhatCannotBeDamagedIsRefusedWithTheReason) {
    struct Case {
        const char* lines;
        const char* detail;
    };
    const std::vector<Case> cases = {
        {"kill /Lamp",
         "/Lamp has nothing the shooter kit can damage: no EnemyCharacter, PlayerCharacter or "
         "damage receiver (a civilian, a helicopter) on it or its parents"},
        {"damage /Van 10",
         "/Van has nothing the shooter kit can damage: no EnemyCharacter, PlayerCharacter or "
         "damage receiver (a civilian, a helicopter) on it or its parents"},
        {"damage /Van/Gangsters/Rider 10", "/Van/Gangsters/Rider (EnemyCharacter) is disabled and "
                                           "takes no damage until it is enabled"},
        {"kill /Enemies/Reserve",
         "/Enemies/Reserve (EnemyCharacter) is inactive: no shot can reach it"},
        {"kill /Enemies/Gunman\nkill /Enemies/Gunman",
         "/Enemies/Gunman (EnemyCharacter) is already dead"},
        {"kill PlayerCharacter\nkill /Player/PlayerMain",
         "/Player/PlayerMain (PlayerCharacter) is already dead"},
        {"kill /Nope", "no object /Nope in the loaded scenes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Loaded again for every case, so that an enemy or player killed by one does not count as
        // already dead in the next.
        ASSERT_TRUE(load("shooter_damage.json").ok);
        // run stops at the first failing line. In the two-line cases the detail speaks of a target
        // already dead, so the first kill must have worked. The player's case names one object
        // both by type and by path.
        const Outcome o = run(c.lines);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.detail, c.detail);
    }
}

// The hit on the Chest child counts against Gangster, and 99.5 leaves it alive: kill refuses the
// dead, yet succeeds here.
TEST_F(ShooterCommandsTest, AKilledEnemyReportsItsDeathAndRagdollOnce) {
    ASSERT_TRUE(run("damage /Enemies/Gangster/Chest 99.5\nkill /Enemies/Gangster").ok);
    EXPECT_EQ(died, Names{"Gangster"});
    EXPECT_EQ(ragdolls, Names{"Gangster"});
    EXPECT_FALSE(run("kill /Enemies/Gangster").ok);
    // A hit on the dead reaches the kit, which reports no second death.
    EXPECT_TRUE(run("damage /Enemies/Gangster/Chest 10").ok);
    EXPECT_EQ(died.size(), 1u);
    EXPECT_EQ(ragdolls.size(), 1u);

    // Without a ragdoll: the death alone.
    ASSERT_TRUE(run("damage /Enemies/Gunman 39\ndamage /Enemies/Gunman 1").ok);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(died, (Names{"Gangster", "Gunman"}));
    EXPECT_EQ(ragdolls, Names{"Gangster"});
    EXPECT_TRUE(playerDeaths.empty());
}

// The kill after 60 damage succeeds, so the player was still alive then. The later 10 is accepted
// as well but must not announce a second death.
TEST_F(ShooterCommandsTest, ThePlayerKilledOnFootDiesOnce) {
    ASSERT_TRUE(run("damage PlayerCharacter 60\nkill PlayerCharacter").ok);
    EXPECT_EQ(playerDeaths, Names{"PlayerMain"});
    ASSERT_TRUE(run("expect PlayerCharacter.hitPoints == 0").ok);
    ASSERT_TRUE(run("damage PlayerCharacter 10").ok);
    EXPECT_EQ(playerDeaths, Names{"PlayerMain"});
    EXPECT_TRUE(died.empty());
}

} // namespace
} // namespace app::scenario::test

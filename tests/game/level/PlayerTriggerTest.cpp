// Trigger zones that offer a vehicle: which colliders count, the one shared zone, and why a
// mode switch is not a walk out of the zone.
#include "game/level/PlayerTrigger.h"
#include "engine/loop/Services.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/TriggerDelivery.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/KitTypes.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::physics::TriggerPhase;
using game::LevelManager;
using game::PlayerTrigger;
using game::PlayerType;

// Each test starts in a new run with the fixture scene loaded and both vehicle buttons hidden, so
// a button found active was shown by the code under test. zone() and body() make the two sides of
// a contact; enter() and leave() deliver it directly, with no frame run in between.
class PlayerTriggerTest : public ::test::DeviceRun {
  protected:
    PlayerTriggerTest() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
        engine->world().setSceneBuilder(loader.builder());
        game::GameManager::currentChapter() = 2; // an on-foot level
        game::GameManager::Instance().CurrentLevel = 1;
        // The streamed message is evaluated only when the check fails, so *error is never read
        // from an empty optional.
        auto error = engine->world().loadFileNow("scenes/level_fixture.json");
        EXPECT_FALSE(error.has_value()) << *error;
        lm = LevelManager::Instance();
        engine::World& world = engine->world();
        lm->carButton = &world.createObject("CarButton");
        lm->bikeButton = &world.createObject("BikeButton");
        lm->carButton->setActive(false);
        lm->bikeButton->setActive(false);
    }

    // The offered type sits on the zone, while the collider must be marked as a trigger.
    GameObject& zone(const char* name, PlayerType offers) {
        GameObject& o = engine->world().createObject(name);
        o.addComponent<engine::BoxCollider>()->isTrigger = true;
        o.addComponent<PlayerTrigger>()->playerType = offers;
        return o;
    }
    // This collider is left as it is made, not marked as a trigger; the tag is what tells one
    // visitor from another.
    GameObject& body(const char* name, const char* tag) {
        GameObject& o = engine->world().createObject(name);
        o.setTag(tag);
        o.addComponent<engine::BoxCollider>();
        return o;
    }
    void enter(GameObject& who, GameObject& where) {
        engine::physics::deliverTrigger(TriggerPhase::Enter, who, where);
    }
    void leave(GameObject& who, GameObject& where) {
        engine::physics::deliverTrigger(TriggerPhase::Exit, who, where);
    }

    // Initialised before the constructor body runs, because that body hands its builder to the
    // world.
    engine::SceneLoader loader{registry, PURSUIT_TEST_DATA};
    LevelManager* lm = nullptr;
};

TEST_F(PlayerTriggerTest, OnlyThePlayersCollidersInAnotherModeAreOffered) {
    GameObject& carZone = zone("CarZone", PlayerType::Car);
    struct Case {
        const char* tag;
        PlayerType mode;
        bool offered;
    };
    // Both tags, Player and Bike, count as the player when the mode is not Car. The third row
    // fails on its tag, the fourth because a car is already being driven.
    for (const Case c :
         {Case{"Player", PlayerType::Shooter, true}, Case{"Bike", PlayerType::Bike, true},
          Case{"Untagged", PlayerType::Shooter, false}, Case{"Player", PlayerType::Car, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(static_cast<int>(c.mode)));
        // The button and the shared zone outlive a row. Without this reset the Untagged row would
        // find the button still showing from the Bike row.
        lm->carButton->setActive(false);
        PlayerTrigger::setCurrentTrigger(nullptr);
        lm->playerType = c.mode;
        GameObject& who = body("Who", c.tag);
        enter(who, carZone);
        EXPECT_EQ(lm->carButton->activeSelf(), c.offered);
        EXPECT_EQ(PlayerTrigger::currentTrigger(),
                  c.offered ? carZone.getComponent<PlayerTrigger>() : nullptr);
        EXPECT_FALSE(lm->bikeButton->activeSelf());
        who.destroy();
    }
}

TEST_F(PlayerTriggerTest, OneZoneAtATimeAndLeavingHidesItsButton) {
    GameObject& carZone = zone("CarZone", PlayerType::Car);
    GameObject& bikeZone = zone("BikeZone", PlayerType::Bike);
    GameObject& player = body("Player", "Player");
    enter(player, carZone);
    // The car zone was hidden by a switch meanwhile; entering the next zone brings it back.
    carZone.setActive(false);
    // Only the shared zone links the two: the car zone is still the current one here, although it
    // is inactive.
    enter(player, bikeZone);
    EXPECT_TRUE(carZone.activeSelf());
    EXPECT_EQ(PlayerTrigger::currentTrigger(), bikeZone.getComponent<PlayerTrigger>());
    EXPECT_TRUE(lm->bikeButton->activeSelf());

    // The player is still active, which makes this a real walk out: the button goes and the shared
    // zone is cleared.
    leave(player, bikeZone);
    EXPECT_FALSE(lm->bikeButton->activeSelf());
    EXPECT_EQ(PlayerTrigger::currentTrigger(), nullptr);
}

TEST_F(PlayerTriggerTest, AnAvatarSwitchedOffIsNotAWalkOut) {
    GameObject& carZone = zone("CarZone", PlayerType::Car);
    GameObject& player = body("Player", "Player");
    enter(player, carZone);
    // This must come before leave(), since the exit has to arrive from an inactive player. That is
    // the only difference from an ordinary exit, yet the offer stays.
    player.setActive(false); // the physics reports the exit from the collider's disabling
    leave(player, carZone);
    EXPECT_TRUE(lm->carButton->activeSelf());
    EXPECT_EQ(PlayerTrigger::currentTrigger(), carZone.getComponent<PlayerTrigger>());
}

TEST_F(PlayerTriggerTest, TheSharedZoneBelongsToTheRun) {
    GameObject& carZone = zone("CarZone", PlayerType::Car);
    enter(body("Player", "Player"), carZone);
    // Without a zone set here, the last check would pass even if a new run cleared nothing.
    ASSERT_NE(PlayerTrigger::currentTrigger(), nullptr);
    // The car zone belongs to the earlier run, so from here on only the static accessor is used.
    startRun();
    EXPECT_EQ(PlayerTrigger::currentTrigger(), nullptr);
}

} // namespace

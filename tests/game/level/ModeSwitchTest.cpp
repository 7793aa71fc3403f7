// The three mode buttons share one switch: from each mode to each other the old mode's objects
// go at once, the spawn point moves to the old avatar at the new mode's ground height, the
// buttons and the zone follow the new mode, and the new avatar comes up there inside the
// black transition; a button for the mode in force changes nothing.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/level/BikeStage.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerTrigger.h"
#include "game/state/GameManager.h"
#include "kits/KitTypes.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::GameObject;
using game::LevelManager;
using game::PlayerTrigger;
using game::PlayerType;

// Stand-ins for the bike's mission objects: the level asks them to bring the bike in at the
// spawn point and to take the rider off.
class BikeAtSpawnPoint : public game::BikeStarter {
  public:
    void StartSpawn() override {
        LevelManager* lm = LevelManager::Instance();
        GameObject& bike = *lm->CurrentBike;
        bike.transform().setPosition(lm->currentLevel->SpawnPoint->transform().position());
        bike.setActive(true);
    }
};
class BikeOff : public game::BikeDismounter {
  public:
    void BikeExitbtn() override { gameObject().setActive(false); }
};

// Each mode: its button, and the ground height of the gameplay scene a switch into it uses.
struct Mode {
    PlayerType type;
    const char* name;
    void (LevelManager::*button)();
    float ground;
};
constexpr Mode modes[] = {
    {PlayerType::Shooter, "Shooter", &LevelManager::MakeMeAShooter, -58.32f},
    {PlayerType::Car, "Car", &LevelManager::MakeMeACar, -55.5f},
    {PlayerType::Bike, "Bike", &LevelManager::MakeMeABike, -57.63271f},
};

class ModeSwitchTest : public ::test::DeviceRun {
  protected:
    ModeSwitchTest() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
        engine->world().setSceneBuilder(loader.builder());
    }

    // Free play's on-foot level with car 2 and bike 1 kept, and what the fixture leaves out.
    LevelManager& load() {
        game::GameManager::currentChapter() = 3;
        game::GameManager& state = game::GameManager::Instance();
        state.CurrentLevel = 3;
        state.CurrentCar = 2;
        state.CurrentBike = 1;
        auto error = engine->world().loadFileNow("scenes/level_fixture.json");
        EXPECT_FALSE(error.has_value()) << *error;
        LevelManager& lm = *LevelManager::Instance();
        engine::World& world = engine->world();
        lm.gameObject().addComponent<BikeAtSpawnPoint>();
        lm.CurrentBike->addComponent<BikeOff>();
        lm.currentLevel->SpawnPoint = &world.createObject("Spawn");
        lm.carControls = &world.createObject("CarControls");
        lm.carButton = &world.createObject("CarButton");
        lm.bikeButton = &world.createObject("BikeButton");
        lm.transitionImage = &world.createObject("Transition");
        lm.transitionImage->setActive(false);
        zone = &world.createObject("Zone");
        PlayerTrigger::setCurrentTrigger(zone->addComponent<PlayerTrigger>());
        return lm;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->frame();
    }
    static GameObject& avatar(LevelManager& lm, PlayerType mode) {
        switch (mode) {
        case PlayerType::Car:
            return *lm.cars[0];
        case PlayerType::Bike:
            return *lm.CurrentBike;
        case PlayerType::Shooter:
            break;
        }
        return *lm.PlayerMain;
    }
    // Whether the objects that make `mode` live are on.
    static bool live(LevelManager& lm, PlayerType mode) {
        switch (mode) {
        case PlayerType::Shooter:
            return lm.isShooter && lm.ShooterObject->activeSelf();
        case PlayerType::Car:
            return lm.cars[0]->activeSelf() && lm.carCameraObject->activeSelf() &&
                   lm.carControls->activeSelf();
        case PlayerType::Bike:
            return lm.CurrentBike->activeSelf();
        }
        return false;
    }

    engine::SceneLoader loader{registry, PURSUIT_TEST_DATA};
    GameObject* zone = nullptr;
};

TEST_F(ModeSwitchTest, FromEachModeToEachOther) {
    const engine::Vec3 stood{10.f, -50.f, 20.f};
    const engine::Quat facing = engine::math::fromEuler({0.f, 90.f, 0.f});
    for (const Mode& fromMode : modes) {
        for (const Mode& toMode : modes) {
            SCOPED_TRACE(std::string(fromMode.name) + " -> " + toMode.name);
            const PlayerType from = fromMode.type;
            const PlayerType to = toMode.type;
            LevelManager& lm = load();
            frames(2);
            if (from != PlayerType::Shooter) {
                (lm.*fromMode.button)();
                frames(60); // past the whole transition
            }
            ASSERT_TRUE(live(lm, from));
            GameObject& old = avatar(lm, from);
            old.transform().setPosition(stood);
            old.transform().setRotation(facing);
            const bool inVehicle = from != PlayerType::Shooter;
            lm.shootingButton->setActive(inVehicle);
            zone->setActive(!inVehicle);
            engine::Transform& spawn = lm.currentLevel->SpawnPoint->transform();
            const engine::Vec3 spawnBefore = spawn.position();

            (lm.*toMode.button)();

            EXPECT_EQ(lm.playerType, to);
            if (from == to) {
                // Nothing torn down, nothing moved, no transition.
                EXPECT_TRUE(live(lm, from));
                EXPECT_FALSE(lm.transitionImage->activeSelf());
                EXPECT_EQ(lm.shootingButton->activeSelf(), inVehicle);
                EXPECT_EQ(zone->activeSelf(), !inVehicle);
                EXPECT_EQ(spawn.position(), spawnBefore);
                continue;
            }
            EXPECT_FALSE(live(lm, from));
            EXPECT_TRUE(lm.transitionImage->activeSelf());
            EXPECT_NEAR(spawn.position().x, stood.x, 1e-4f);
            EXPECT_NEAR(spawn.position().y, toMode.ground, 1e-4f);
            EXPECT_NEAR(spawn.position().z, stood.z, 1e-4f);
            EXPECT_NEAR(std::abs(glm::dot(spawn.rotation(), facing)), 1.f, 1e-4f);
            const bool toVehicle = to != PlayerType::Shooter;
            EXPECT_EQ(lm.shootingButton->activeSelf(), toVehicle);
            EXPECT_EQ(zone->activeSelf(), !toVehicle);
            EXPECT_FALSE(lm.carButton->activeSelf() && to == PlayerType::Car);
            EXPECT_FALSE(lm.bikeButton->activeSelf() && to == PlayerType::Bike);

            frames(20); // the fade to black, then the new avatar at the spawn point
            EXPECT_TRUE(live(lm, to));
            const engine::Vec3 at = avatar(lm, to).transform().position();
            EXPECT_NEAR(at.x, stood.x, 1e-4f);
            EXPECT_NEAR(at.y, toMode.ground, 1e-4f);
            EXPECT_NEAR(at.z, stood.z, 1e-4f);
        }
    }
}

} // namespace

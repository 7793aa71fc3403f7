/*
 * Gives each test its own engine run, loads the fixture level by chapter and number, and supplies
 * helpers that place objects and let time pass. A test calls load before anything that looks up
 * scene paths or the LevelManager, then adds its own objects to the running level. The time
 * helpers step whole frames, so they can overshoot the requested time by part of a frame.
 */
#pragma once
// The level fixture scene (tests/data/scenes/level_fixture.json) running a level at normal
// speed, with builders for the mission objects placed around it.

#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/KitTypes.h"
#include "kits/minimap/Minimap.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/VehicleController.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

class MissionObjectsFixture : public DeviceRun {
  protected:
    MissionObjectsFixture() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
        engine->world().setSceneBuilder(loader.builder());
    }
    // This body runs before the members are destroyed, so the world shuts down while the loader
    // whose builder it holds still exists.
    ~MissionObjectsFixture() override { engine->shutdown(); }

    game::LevelManager& load(int chapter, int level) {
        // Chapter, level and car are chosen before the scene is read, so its objects can already
        // see them when they are created.
        game::GameManager::currentChapter() = chapter;
        game::GameManager::Instance().CurrentLevel = level;
        game::GameManager::Instance().CurrentCar = 1;
        auto error = world().loadFileNow("scenes/level_fixture.json");
        EXPECT_FALSE(error.has_value()) << *error;
        game::LevelManager& lm = *game::LevelManager::Instance();
        // The counter text is attached before the first frame, so the level's start step already
        // has it.
        lm.enemyCount = world().createObject("Kills", at("/Hud")).addComponent<engine::ui::Text>();
        engine->frame(); // the start step
        // Whatever the start step left behind, tests begin with an empty status and at full speed.
        game::GameManager::Instance().GameStatus = "";
        engine->time().timeScale = 1.f;
        return lm;
    }

    engine::World& world() { return engine->world(); }
    engine::GameObject* at(const std::string& path) { return world().findByPath(path); }
    engine::GameObject& spawn(std::string name, engine::Vec3 at = engine::Vec3(0.f),
                              engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world().createObject(std::move(name), parent);
        o.transform().setPosition(at);
        return o;
    }
    // A car-controller vehicle with an AI driver, a body and a minimap marker.
    engine::GameObject& vehicle(std::string name, engine::Vec3 at) {
        engine::GameObject& o = spawn(std::move(name), at);
        o.addComponent<engine::Rigidbody>();
        o.addComponent<kits::vehicles::CarController>();
        o.addComponent<kits::vehicles::AIDriver>();
        o.addComponent<kits::minimap::MinimapMarker>();
        return o;
    }
    // All three conditions must hold. The components are used without a check, so pass only
    // objects that have a body, a controller and a driver, as vehicle() makes them.
    static bool frozen(const engine::GameObject& v) {
        return v.getComponent<engine::Rigidbody>()->isKinematic &&
               !v.getComponent<kits::vehicles::VehicleController>()->enabled() &&
               !v.getComponent<kits::vehicles::AIDriver>()->enabled();
    }
    // Counts game time, so timeScale must be above zero or the loop cannot reach its end.
    void runFor(double gameSeconds) {
        const double end = engine->time().time + gameSeconds;
        while (engine->time().time < end)
            engine->frame();
    }
    // For waits that go by the real clock, such as the pause between stages, whatever timeScale
    // is.
    void runForReal(double realSeconds) {
        const double end = engine->time().realtime + realSeconds;
        while (engine->time().realtime < end)
            engine->frame();
    }
    // An unset status reads as empty, so comparing with "" does not tell the two apart.
    std::string status() const {
        const auto& s = game::GameManager::Instance().GameStatus;
        return s ? *s : std::string();
    }

    engine::SceneLoader loader{registry, PURSUIT_TEST_DATA};
};

} // namespace test

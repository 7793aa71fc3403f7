#pragma once
// The bike mission scene (tests/data/scenes/mission_bike.json) loaded with bike 1 chosen for
// chapter 0 level 1, past its start step and running at normal speed.

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "game/level/LevelManager.h"
#include "game/mission/BikeDrop.h"
#include "game/state/GameManager.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

class MissionFixture : public DeviceRun {
  protected:
    MissionFixture() : DeviceRun({&game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
        engine->world().setSceneBuilder(loader.builder());
        game::GameManager::currentChapter() = 0;
        game::GameManager& state = game::GameManager::Instance();
        state.CurrentLevel = 1;
        state.CurrentBike = 1;
        auto error = engine->world().loadFileNow("scenes/mission_bike.json");
        EXPECT_FALSE(error.has_value()) << *error;
        engine->frame();                // the start step
        engine->time().timeScale = 1.f; // the objective dialog taken as dismissed
    }
    // The run ends while the loader that built its scene is still here.
    ~MissionFixture() override { engine->shutdown(); }

    engine::World& world() { return engine->world(); }
    engine::GameObject* at(const std::string& path) { return world().findByPath(path); }
    bool active(const std::string& path) {
        engine::GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    engine::GameObject& bike() { return *at("/Bike"); }
    game::BikeDrop& drop() { return *bike().getComponent<game::BikeDrop>(); }
    game::LevelManager& controller() { return *game::LevelManager::Instance(); }

    // Frames until `gameSeconds` more of game time have passed.
    void runFor(double gameSeconds) {
        const double end = engine->time().time + gameSeconds;
        while (engine->time().time < end)
            engine->frame();
    }
    // The bike's "show" lines since the last mark: one per presentation brought up.
    int shows() const {
        int n = 0;
        for (const engine::LogLine& line : log.sinceMark())
            n += line.text == "show";
        return n;
    }

    static ::testing::AssertionResult near(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
        if (glm::length(a - b) <= eps)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x << ", " << a.y << ", " << a.z << ") is not near (" << b.x << ", "
               << b.y << ", " << b.z << ")";
    }

    engine::SceneLoader loader{registry, PURSUIT_TEST_DATA};
};

} // namespace test

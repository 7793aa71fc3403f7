#pragma once
// The game's own menu scenes (content/), built as the app builds them, in one run of the app on
// a test device: the fixture of the menu screens' tests.

#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "kits/KitTypes.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

class MenuFixture : public DeviceRun {
  protected:
    MenuFixture() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) { newRun(); }

    void newRun() {
        startRun();
        engine::installServices(*engine);
        std::string error;
        world().setBuildTable(loader.loadBuildTable("build.json", &error));
        EXPECT_TRUE(error.empty()) << error;
        world().setSceneBuilder(loader.builder());
    }

    engine::World& world() { return engine->world(); }

    // Loads scene `index` and runs the frame that performs the load and starts its components.
    void open(int index) {
        world().loadScene(index);
        engine->frame();
        ASSERT_EQ(sceneIndex(), index);
    }
    int sceneIndex() const {
        const engine::Scene* scene = engine->world().activeScene();
        return scene ? scene->buildIndex() : -1;
    }
    void runFor(double realSeconds) {
        engine->runFrames(static_cast<int>(realSeconds / engine->frameInterval() + 0.5));
    }

    engine::GameObject* at(const std::string& path) { return world().findByPath(path); }
    bool active(const std::string& path) {
        engine::GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    template <class T> T& component(const std::string& path) {
        engine::GameObject* o = at(path);
        EXPECT_NE(o, nullptr) << path;
        T* c = o ? o->getComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    void press(const std::string& path) {
        EXPECT_TRUE(component<engine::ui::Button>(path).click()) << path;
    }

    // Real times of the plays of `clip` since the run began.
    std::vector<double> playTimes(const std::string& clip) const {
        std::vector<double> out;
        for (const auto& play : engine::runSystem<engine::audio::AudioSystem>()->plays())
            if (play.clip == clip)
                out.push_back(play.realTime);
        return out;
    }
    std::vector<int> interstitials() const {
        std::vector<int> out;
        for (const std::string& call : adCalls())
            if (call.rfind("interstitial ", 0) == 0)
                out.push_back(std::stoi(call.substr(13)));
        return out;
    }

    engine::SceneLoader loader{registry, std::string(PURSUIT_TEST_DATA) + "/../../content"};
};

} // namespace test

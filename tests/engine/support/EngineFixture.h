#pragma once
// A headless engine for tests: a registry with the engine's types and the probes, an
// in-memory store, a fixed wall clock, a log, and 60 frames a second.

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"
#include "tests/engine/support/Probe.h"
#include "tests/engine/support/Recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace engine::test {

class EngineFixture : public ::testing::Test {
  protected:
    EngineFixture();
    ~EngineFixture() override;

    World& world() { return engine->world(); }
    Time& time() { return engine->time(); }
    Scheduler& scheduler() { return engine->scheduler(); }
    Recorder& rec() { return recorder(); }

    // A live object at the root of the active scene (or under `parent`).
    GameObject& spawn(std::string name, GameObject* parent = nullptr) {
        return world().createObject(std::move(name), parent);
    }
    template <class T> T& attach(GameObject& object) { return *object.addComponent<T>(); }
    void frames(int count) { engine->runFrames(count); }
    // Whether any log line so far contains `text`.
    bool logged(std::string_view text) const;

    meta::Registry registry;
    Prefs prefs;
    WallClock clock;
    Log log;
    std::unique_ptr<Engine> engine;
};

} // namespace engine::test

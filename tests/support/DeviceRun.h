#pragma once
// A device (store, wall clock, log, call records) that outlives a restart, as a phone does,
// and one run of the app on it: the fixture the kits' and the game's tests share.

#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace test {

class DeviceRun : public ::testing::Test {
protected:
    using Registration = void (*)(engine::meta::Registry&);

    // The engine's types, then each layer's list, registered once for the whole test.
    explicit DeviceRun(std::initializer_list<Registration> layers) {
        engine::meta::registerEngineTypes(registry);
        for (Registration layer : layers) layer(registry);
    }
    ~DeviceRun() override {
        if (engine) engine->shutdown();
    }

    // Ends the current run as a quit does and starts a new one on the same device.
    void startRun() {
        if (engine) engine->shutdown();
        engine.reset();
        engine = std::make_unique<engine::Engine>(registry, engine::Device{prefs, clock, log, &records});
    }

    engine::meta::Registry registry;
    engine::Prefs prefs = engine::Prefs::inMemory();
    engine::WallClock clock = engine::WallClock::fixed(0, 0);
    engine::Log log;
    engine::Records records;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace test

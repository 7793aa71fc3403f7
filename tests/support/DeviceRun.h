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
#include <string>
#include <vector>

namespace test {

class DeviceRun : public ::testing::Test {
  protected:
    using Registration = void (*)(engine::meta::Registry&);

    // The engine's types, then each layer's list, registered once for the whole test.
    explicit DeviceRun(std::initializer_list<Registration> layers) {
        engine::meta::registerEngineTypes(registry);
        for (Registration layer : layers)
            layer(registry);
    }
    ~DeviceRun() override {
        if (engine)
            engine->shutdown();
    }

    // Ends the current run as a quit does and starts a new one on the same device.
    void startRun() {
        if (engine)
            engine->shutdown();
        engine.reset();
        engine =
            std::make_unique<engine::Engine>(registry, engine::Device{prefs, clock, log, &records});
    }

    // The analytics design events and the ad calls ("interstitial 6") recorded so far.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto* r : records.since("analytics", "designEvent"))
            out.push_back(r->args.at(0));
        return out;
    }
    std::vector<std::string> adCalls() const {
        std::vector<std::string> out;
        for (const auto* r : records.since("ads"))
            out.push_back(r->name + (r->args.empty() ? "" : " " + r->args[0]));
        return out;
    }

    engine::meta::Registry registry;
    engine::Prefs prefs = engine::Prefs::inMemory();
    engine::WallClock clock = engine::WallClock::fixed(0, 0);
    engine::Log log;
    engine::Records records;
    std::unique_ptr<engine::Engine> engine;
};

} // namespace test

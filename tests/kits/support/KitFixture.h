#pragma once
// One run of the app for the kits' tests: the engine's and the kits' types, and a device
// (store, wall clock, log, records) that outlives a restart, as a phone does.

#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"
#include "kits/KitTypes.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace kits::test {

class KitFixture : public ::test::DeviceRun {
  protected:
    KitFixture() : DeviceRun({&kits::registerKitTypes}) { startRun(); }
    void frames(int count) { engine->runFrames(count); }
    bool logged(std::string_view text) const {
        return std::any_of(log.lines().begin(), log.lines().end(), [&](const engine::LogLine& l) {
            return l.text.find(text) != std::string::npos;
        });
    }
};

} // namespace kits::test

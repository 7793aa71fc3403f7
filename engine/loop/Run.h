#pragma once
// The run in progress, reached without the whole engine. Each accessor hands back one part of
// the run and is declared against forward declarations only, so a file that needs the time or
// the log includes this and that part's own header (engine/time/Time.h, engine/core/Log.h)
// rather than engine/loop/Engine.h, which brings the world, the scheduler and the store along.

#include "engine/EngineFwd.h"
#include "engine/loop/EngineSystem.h"

namespace engine {

// The run in progress. Asserts that there is one; a hook or a kit always runs inside one.
Engine& run();
// The run in progress, or null: for code that may also be called outside a run.
Engine* runOrNull();

// The parts of the run in progress, as run().world() and the like; each asserts as run() does.
World& runWorld();
Scheduler& runScheduler();
Time& runTime();
Random& runRandom();
Singletons& runSingletons();
Prefs& runPrefs();
WallClock& runClock();
Log& runLog();
Records& runRecords();
const meta::Registry& runRegistry();

// The first of the run's subsystems that `matches` takes, as `matches` casts it; null outside
// a run or when none does.
void* findRunSystem(void* (*matches)(EngineSystem&));

// The run's subsystem T, or null outside a run or when the run has none (a test installs only
// the systems it needs).
template <class T> T* runSystem() {
    return static_cast<T*>(
        findRunSystem([](EngineSystem& s) -> void* { return dynamic_cast<T*>(&s); }));
}

} // namespace engine

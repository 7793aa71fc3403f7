/*
 * Runs the app frame by frame and keeps the one pointer through which other code finds the run in
 * progress. Constructing an Engine makes it that run and remembers the one before it; destroying
 * it hands back, so nested engines should end in reverse order. The host then calls frame()
 * repeatedly and shutdown() once at the end.
 */
#include "engine/loop/Engine.h"

#include "engine/core/WallClock.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"

#include <cassert>

namespace engine {

namespace {
// The run in progress; a run made inside another (a test's) hands back to it when it ends.
Engine* running = nullptr;
} // namespace

Engine::Engine(const meta::Registry& registry, Device device, std::uint64_t seed)
    : registry_(registry), device_(device), random_(seed), world_(&registry),
      scheduler_(time_, &device.log) {
    // world_ is declared before scheduler_ and so is built first; it can be given the scheduler
    // only here.
    world_.setScheduler(&scheduler_);
    previous_ = running;
    running = this;
}

Engine::~Engine() {
    // Cleared in the body, while the world, singletons and systems still exist; members are
    // destroyed only after it.
    scheduler_.clear();
    if (running == this)
        running = previous_;
    ObjectTable::makeCurrent(running ? &running->world_.objects() : nullptr);
}

Engine& run() {
    assert(running && "no engine is running");
    return *running;
}

Engine* runOrNull() {
    return running;
}

World& runWorld() {
    return run().world();
}
Scheduler& runScheduler() {
    return run().scheduler();
}
Time& runTime() {
    return run().time();
}
Random& runRandom() {
    return run().random();
}
Singletons& runSingletons() {
    return run().singletons();
}
Prefs& runPrefs() {
    return run().prefs();
}
WallClock& runClock() {
    return run().clock();
}
Log& runLog() {
    return run().log();
}
Records& runRecords() {
    return run().records();
}
const meta::Registry& runRegistry() {
    return run().registry();
}

void* findRunSystem(void* (*matches)(EngineSystem&)) {
    if (!running)
        return nullptr;
    // The pointer comes back exactly as `matches` cast it, which lets runSystem<T> turn the void*
    // straight back into a T*.
    for (const auto& s : running->systems_)
        if (void* found = matches(*s))
            return found;
    return nullptr;
}

void Engine::physicsSteps() {
    const double step = time_.fixedDeltaTime;
    // Half a microsecond of slack absorbs the rounding of summed frame deltas.
    while (time_.fixedAccumulator + 5e-7 >= step) {
        // With a step of 0.02, an accumulator of 0.05 gives two steps and keeps about 0.01 for
        // later frames; 0.0199999 still gives one step and leaves the accumulator just below zero.
        time_.fixedAccumulator -= step;
        ++time_.physicsSteps;
        for (const auto& s : systems_)
            s->fixedStep(static_cast<float>(step));
    }
}

void Engine::frame() {
    time_.advance(frameInterval_);
    device_.clock.advance(frameInterval_);
    // Set before any hook of this frame runs, so the log already has the new frame number.
    device_.log.setFrame(static_cast<int>(time_.frameCount));
    if (world_.hasPendingLoad()) {
        device_.prefs.requestCheckpoint(); // after this frame's commit
        if (auto error = world_.performPendingLoad())
            device_.log.error("scene load: " + *error);
    }
    world_.runStarts();
    physicsSteps();
    world_.runUpdates();
    scheduler_.runStep();
    for (const auto& s : systems_)
        s->frameStep(time_.deltaTime, time_.unscaledDeltaTime);
    world_.runLateUpdates();
    world_.runAnimatorIK();
    world_.flushDestroys();
    device_.prefs.commit();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i)
        frame();
}

void Engine::shutdown() {
    if (shutDown_)
        return;
    // Set before the hooks run, so a destroy hook that calls shutdown() again returns at once.
    shutDown_ = true;
    world_.shutdown();
    scheduler_.clear();
    // Comes last so that store writes made by the disable and destroy hooks are committed too.
    device_.prefs.commit();
}

} // namespace engine

#pragma once
// One run of the app: clocks, world, scheduler, random, singletons and subsystems, and the
// frame loop. The store, the wall clock and the log belong to the device and outlive a
// restart, so the engine only borrows them.
//
// The run is reached one way, `engine::run()`, and everything per-run hangs off it:
// `run().world()`, `run().time()`, `run().prefs()`, a subsystem by `run().system<T>()` (or
// `engine::runSystem<T>()` where there may be none), a per-run singleton by
// `run().singletons().get<T>()`. A type's own accessor (the game's `GameManager::Instance()`,
// `SoundManager::Instance()`, a kit's `ShooterEvents::current()`) is one line on top of these;
// handles resolve through the run's object table, which the run makes current. A file that
// needs one part of the run and not the rest includes engine/loop/Run.h (`runTime()`,
// `runLog()`, ...) and that part's own header.
//
// One frame, in order:
//   1. clocks: real delta from the host, game delta = real delta x time scale, frame + 1
//   2. a scene load requested during the previous frame (old: disable, destroy; new: awake,
//      enable in hierarchy order)
//   3. start, for enabled components not yet started, in creation order
//   4. physics steps (0.02 s of game time each) for the accumulated game time
//   5. update, phase by phase as each type states (input, control, default; UpdatePhase.h),
//      in creation order within a phase
//   6. due invocations in due order, timed destroys, then routines whose wait is over
//   7. tweens by this frame's game or real delta (one made this frame first moves next frame)
//   8. late update (by phase, as update), then the inverse-kinematics pass
//   9. deferred destroys, then one commit of the frame's store writes

#include "engine/EngineFwd.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Records.h"
#include "engine/loop/EngineSystem.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/scene/World.h"
#include "engine/sched/Scheduler.h"
#include "engine/time/Time.h"

#include <memory>
#include <vector>

namespace engine {

struct Device {
    Prefs& prefs;
    WallClock& clock;
    Log& log;
    Records* records = nullptr; // the run keeps its own when the device has none
};

class Engine {
  public:
    Engine(const meta::Registry& registry, Device device, std::uint64_t seed = 0);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const meta::Registry& registry() const { return registry_; }
    World& world() { return world_; }
    Scheduler& scheduler() { return scheduler_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Singletons& singletons() { return singletons_; }
    Prefs& prefs() { return device_.prefs; }
    WallClock& clock() { return device_.clock; }
    Log& log() { return device_.log; }
    Records& records() { return device_.records ? *device_.records : ownRecords_; }

    // Headless host: a fixed real interval between frames.
    void setFrameRate(double fps) { frameInterval_ = fps > 0 ? 1.0 / fps : frameInterval_; }
    double frameInterval() const { return frameInterval_; }
    void frame();
    void runFrames(int count);

    template <class T> T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T> T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return t;
        return nullptr;
    }

    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Ends the run as a quit does: every scene's disable and destroy hooks, then the store
    // committed.
    void shutdown();

  private:
    friend void* findRunSystem(void* (*matches)(EngineSystem&));
    void physicsSteps();

    const meta::Registry& registry_;
    Device device_;
    Records ownRecords_;
    Time time_;
    Random random_;
    World world_;
    Scheduler scheduler_;
    Singletons singletons_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    double frameInterval_ = 1.0 / 60.0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    Engine* previous_ = nullptr;
};

} // namespace engine

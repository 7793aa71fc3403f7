// Routines per frame: N routines resuming every frame (a co_await nextFrame() loop), side by
// side with the same behaviour written by hand as a state machine in update(); N routines
// waiting on mixed game-time and real-time deadlines, against hand-written timers; and how
// the per-frame cost grows from 1,000 to 100,000. Every figure is one whole engine frame.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

struct Headless {
    meta::Registry registry;
    Prefs prefs = Prefs::inMemory();
    WallClock clock;
    Log log{1000};
    Engine engine{registry, Device{prefs, clock, log}};
};

// --- every frame ---------------------------------------------------------------------------

class Looper : public Component {
  public:
    int steps = 0;
    Routine loop() {
        for (;;) {
            co_await nextFrame();
            ++steps;
        }
    }
};

// The hand-written equivalent: a state advanced in update.
class LoopMachine : public Component {
  public:
    int steps = 0;
    int state = 0;
    void update() override {
        switch (state) {
        case 0:
            state = 1;
            break; // the first frame only arms it, as the routine's first wait
        case 1:
            ++steps;
            break;
        }
    }
};

void perFrame(benchmark::State& state) {
    state.counters["per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RoutinesEveryFrame(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = h.engine.world().createObject("r").addComponent<Looper>();
        c->startRoutine(c->loop());
    }
    h.engine.frame();
    for (auto _ : state)
        h.engine.frame();
    perFrame(state);
}
BENCHMARK(BM_RoutinesEveryFrame)
    ->ArgName("routines")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

void BM_StateMachineEveryFrameBaseline(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < state.range(0); ++i)
        h.engine.world().createObject("r").addComponent<LoopMachine>();
    h.engine.frame();
    for (auto _ : state)
        h.engine.frame();
    perFrame(state);
}
BENCHMARK(BM_StateMachineEveryFrameBaseline)
    ->ArgName("machines")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

// --- mixed deadlines -----------------------------------------------------------------------

class Timed : public Component {
  public:
    int rounds = 0;
    // Half wait in game time, half in real time, each with its own period.
    Routine loop(bool real, double period) {
        for (;;) {
            if (real)
                co_await realtime(period);
            else
                co_await seconds(period);
            ++rounds;
        }
    }
};

class TimerMachine : public Component {
  public:
    int rounds = 0;
    bool real = false;
    double period = 1.0;
    double left = 1.0;
    void update() override {
        const Time& t = Engine::current().time();
        left -= real ? t.unscaledDeltaTime : t.deltaTime;
        if (left <= 0.0) {
            left += period;
            ++rounds;
        }
    }
};

void BM_RoutinesMixedDeadlines(benchmark::State& state) {
    Headless h;
    h.engine.time().timeScale = 0.5f; // the two clocks run apart
    Random random(1);
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = h.engine.world().createObject("t").addComponent<Timed>();
        c->startRoutine(c->loop(i % 2 == 1, 0.1 + 1.9 * random.value()));
    }
    h.engine.frame();
    for (auto _ : state)
        h.engine.frame();
    perFrame(state);
}
BENCHMARK(BM_RoutinesMixedDeadlines)
    ->ArgName("routines")
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

void BM_TimerMachinesMixedDeadlinesBaseline(benchmark::State& state) {
    Headless h;
    h.engine.time().timeScale = 0.5f;
    Random random(1);
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = h.engine.world().createObject("t").addComponent<TimerMachine>();
        c->real = i % 2 == 1;
        c->period = c->left = 0.1 + 1.9 * random.value();
    }
    h.engine.frame();
    for (auto _ : state)
        h.engine.frame();
    perFrame(state);
}
BENCHMARK(BM_TimerMachinesMixedDeadlinesBaseline)
    ->ArgName("machines")
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

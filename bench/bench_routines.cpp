// Routines per frame: N routines resuming every frame (a co_await nextFrame() loop), side by
// side with the same behaviour written by hand as a state machine in update(); the two in one
// engine, each frame timing both; N routines waiting on mixed game-time and real-time
// deadlines, against a hand-written list of absolute deadlines per clock; and how the
// per-frame cost grows from 1,000 to 100,000. Every figure is one whole engine frame.
//
// What each side does per frame and object: a routine is resumed by the scheduler (which looks
// once at whether any object ended and once at the wait made), adds one to its component's
// counter and waits for the next frame; a state machine is called by the world's update list
// (which checks that its component is enabled on an active object and has started), switches
// on its state and adds one to its counter.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

void perFrame(benchmark::State& state);

// The every-frame sizes: how the cost grows from 1,000 to 100,000.
void growth(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);
}

// One frame to let every routine make its first wait, then whole frames measured.
void measureFrames(Headless& h, benchmark::State& state) {
    h.engine.frame();
    for (auto _ : state)
        h.engine.frame();
    perFrame(state);
}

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
    measureFrames(h, state);
}
BENCHMARK(BM_RoutinesEveryFrame)->ArgName("routines")->Apply(growth);

void BM_StateMachineEveryFrameBaseline(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < state.range(0); ++i)
        h.engine.world().createObject("r").addComponent<LoopMachine>();
    measureFrames(h, state);
}
BENCHMARK(BM_StateMachineEveryFrameBaseline)->ArgName("machines")->Apply(growth);

// --- both in one frame ---------------------------------------------------------------------

// The two every-frame figures above come from separate runs, so a busy machine moves each on its
// own. Here both live in one engine and each frame times both halves: the machines' updates
// (frame step 5) and the routines' resumes (step 6), between stamps taken by a component whose
// update runs first and by routines started first and last. The medians per frame are reported
// with their ratio.
using Clock = std::chrono::steady_clock;

struct Stamps {
    Clock::time_point updates, routines, end;
    std::vector<double> machineNs, routineNs;
};

class UpdateStamp : public Component {
  public:
    Stamps* stamps = nullptr;
    void update() override { stamps->updates = Clock::now(); }
};

double nanoseconds(Clock::duration d) {
    return static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

class RoutineStamp : public Component {
  public:
    Routine first(Stamps* stamps) {
        for (;;) {
            co_await nextFrame();
            stamps->routines = Clock::now();
        }
    }
    Routine last(Stamps* stamps) {
        for (;;) {
            co_await nextFrame();
            stamps->end = Clock::now();
            stamps->machineNs.push_back(nanoseconds(stamps->routines - stamps->updates));
            stamps->routineNs.push_back(nanoseconds(stamps->end - stamps->routines));
        }
    }
};

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_RoutinesBesideStateMachines(benchmark::State& state) {
    Headless h;
    Stamps stamps;
    h.engine.world().createObject("stamp").addComponent<UpdateStamp>()->stamps = &stamps;
    auto* stamp = h.engine.world().createObject("stamp").addComponent<RoutineStamp>();
    stamp->startRoutine(stamp->first(&stamps));
    for (int i = 0; i < state.range(0); ++i) {
        h.engine.world().createObject("m").addComponent<LoopMachine>();
        auto* c = h.engine.world().createObject("r").addComponent<Looper>();
        c->startRoutine(c->loop());
    }
    stamp->startRoutine(stamp->last(&stamps));
    h.engine.frame();
    stamps.machineNs.clear();
    stamps.routineNs.clear();
    for (auto _ : state)
        h.engine.frame();
    const double n = static_cast<double>(state.range(0));
    const double machine = median(stamps.machineNs) / n;
    const double routine = median(stamps.routineNs) / n;
    state.counters["machine_ns"] = machine;
    state.counters["routine_ns"] = routine;
    state.counters["ratio"] = routine / machine;
}
BENCHMARK(BM_RoutinesBesideStateMachines)->ArgName("each")->Apply(growth);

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

// The hand-written equivalent: each timer keeps an absolute deadline on its clock, and one
// list per clock, soonest first, is checked each frame, so only the timers that are due cost
// anything (a countdown in every timer's update would cost them all).
class TimerMachine : public Component {
  public:
    int rounds = 0;
    double period = 1.0;
};

class TimerList : public Component {
  public:
    void add(TimerMachine& m, bool real) {
        const Time& t = engine::run().time();
        push(real ? realTimers_ : gameTimers_, {(real ? t.realtime : t.time) + m.period, &m});
    }
    void update() override {
        const Time& t = engine::run().time();
        fire(gameTimers_, t.time);
        fire(realTimers_, t.realtime);
    }

  private:
    struct Timer {
        double deadline;
        TimerMachine* machine;
    };
    struct Later {
        bool operator()(const Timer& a, const Timer& b) const { return a.deadline > b.deadline; }
    };
    static void push(std::vector<Timer>& heap, Timer timer) {
        heap.push_back(timer);
        std::push_heap(heap.begin(), heap.end(), Later{});
    }
    static void fire(std::vector<Timer>& heap, double now) {
        while (!heap.empty() && heap.front().deadline <= now) {
            std::pop_heap(heap.begin(), heap.end(), Later{});
            Timer timer = heap.back();
            heap.pop_back();
            ++timer.machine->rounds;
            timer.deadline += timer.machine->period;
            push(heap, timer);
        }
    }
    std::vector<Timer> gameTimers_;
    std::vector<Timer> realTimers_;
};

void BM_RoutinesMixedDeadlines(benchmark::State& state) {
    Headless h;
    h.engine.time().timeScale = 0.5f; // the two clocks run apart
    Random random(1);
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = h.engine.world().createObject("t").addComponent<Timed>();
        c->startRoutine(c->loop(i % 2 == 1, 0.1 + 1.9 * random.value()));
    }
    measureFrames(h, state);
}
BENCHMARK(BM_RoutinesMixedDeadlines)
    ->ArgName("routines")
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

void BM_TimerMachinesMixedDeadlinesBaseline(benchmark::State& state) {
    Headless h;
    h.engine.time().timeScale = 0.5f;
    Random random(1);
    auto* list = h.engine.world().createObject("timers").addComponent<TimerList>();
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = h.engine.world().createObject("t").addComponent<TimerMachine>();
        c->period = 0.1 + 1.9 * random.value();
        list->add(*c, i % 2 == 1);
    }
    measureFrames(h, state);
}
BENCHMARK(BM_TimerMachinesMixedDeadlinesBaseline)
    ->ArgName("machines")
    ->Arg(10'000)
    ->Unit(benchmark::kMicrosecond);

// --- mostly waiting ------------------------------------------------------------------------

class Sleeper : public Component {
  public:
    Routine sleep() {
        for (;;)
            co_await seconds(1000.0);
    }
};

// A level's usual shape: many routines parked on long waits, a few resuming every frame.
// The frame should cost the few, not the parked ones.
void BM_RoutinesMostlyWaiting(benchmark::State& state) {
    Headless h;
    for (int i = 0; i < state.range(0); ++i) {
        auto* c = h.engine.world().createObject("s").addComponent<Sleeper>();
        c->startRoutine(c->sleep());
        if (i % 100 == 0) {
            auto* l = h.engine.world().createObject("r").addComponent<Looper>();
            l->startRoutine(l->loop());
        }
    }
    measureFrames(h, state);
}
BENCHMARK(BM_RoutinesMostlyWaiting)
    ->ArgName("routines")
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

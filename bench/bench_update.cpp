// The update walk: World::runUpdates over N components with a trivial update, side by side
// with a plain loop of virtual calls over the same components (the floor any engine pays).
// And per-frame work is opt-in: components without an update add nothing to runUpdates or
// to a whole frame.
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace engine;

class Ticker : public Component {
  public:
    int ticks = 0;
    void update() override { ++ticks; }
};

class Idle : public Component {
  public:
    int value = 0;
};

// A headless engine of its own for each benchmark.
struct Headless {
    meta::Registry registry;
    Prefs prefs = Prefs::inMemory();
    WallClock clock;
    Log log{1000};
    Engine engine{registry, Device{prefs, clock, log}};

    // `count` objects with one component of T each; started, as after their first frame.
    template <class T> std::vector<Component*> populate(int count) {
        std::vector<Component*> out;
        out.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            out.push_back(engine.world().createObject("o").addComponent<T>());
        engine.world().runStarts();
        return out;
    }
};

void perComponent(benchmark::State& state, std::int64_t components) {
    state.SetItemsProcessed(state.iterations() * components);
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * components),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RunUpdates(benchmark::State& state) {
    Headless h;
    h.populate<Ticker>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        h.engine.world().runUpdates();
    perComponent(state, state.range(0));
}
BENCHMARK(BM_RunUpdates)->ArgName("components")->Arg(10'000)->Arg(100'000);

// Baseline: the same components, their update called through a plain vector.
void BM_VirtualLoopBaseline(benchmark::State& state) {
    Headless h;
    const std::vector<Component*> all = h.populate<Ticker>(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Component* c : all)
            c->update();
        benchmark::ClobberMemory();
    }
    perComponent(state, state.range(0));
}
BENCHMARK(BM_VirtualLoopBaseline)->ArgName("components")->Arg(10'000)->Arg(100'000);

// 10,000 updating components among `idle` that have no update.
void BM_RunUpdatesAmongIdle(benchmark::State& state) {
    Headless h;
    h.populate<Ticker>(10'000);
    h.populate<Idle>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        h.engine.world().runUpdates();
    perComponent(state, 10'000);
}
BENCHMARK(BM_RunUpdatesAmongIdle)->ArgName("idle")->Arg(0)->Arg(100'000);

// A whole frame (all nine steps) with `idle` components that override no hook.
void BM_FrameWithIdle(benchmark::State& state) {
    Headless h;
    h.populate<Idle>(static_cast<int>(state.range(0)));
    for (auto _ : state)
        h.engine.frame();
}
BENCHMARK(BM_FrameWithIdle)->ArgName("idle")->Arg(0)->Arg(100'000);

} // namespace

BENCHMARK_MAIN();

// Invocations by name: 100,000 scheduled over a second of game time, 10% cancelled by name,
// the rest fired in due order over the frames that follow; side by side with the same
// schedule-and-fire written by hand on a std::priority_queue (a cancel counter per target).
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <vector>

namespace {

using namespace engine;

constexpr int kInvocations = 100'000;
constexpr int kFrames = 61; // one second at 60 frames a second, and the frame the last falls due in

class Target : public Component {
  public:
    static void describe(meta::TypeBuilder<Target>& t) { t.op("Fire", &Target::fire); }
    void fire() { ++fired; }
    int fired = 0;
    std::uint32_t cancels = 0; // for the hand-written baseline
};

// Spread over [0, 1) s, not in creation order.
double delayOf(int i) {
    // 7919 shares no factor with 1000, so any 1,000 consecutive indices take each millisecond from
    // 0 to 0.999 once, and 100 of the 100,000 invocations share each delay. Index 1 gives 0.919
    // and index 2 gives 0.838. The largest product, about 792 million, still fits an int.
    return static_cast<double>((i * 7919) % 1000) / 1000.0;
}

struct Headless {
    meta::Registry registry;
    Prefs prefs = Prefs::inMemory();
    WallClock clock;
    Log log{1000};
    // Created in the constructor body, after Target is registered. Declared below the registry,
    // prefs, clock and log, so it is destroyed before them.
    std::unique_ptr<Engine> engine;
    std::vector<Target*> targets;
    Headless() {
        registry.add<Target>("Target");
        engine = std::make_unique<Engine>(registry, Device{prefs, clock, log});
        for (int i = 0; i < kInvocations; ++i)
            targets.push_back(engine->world().createObject("t").addComponent<Target>());
        engine->frame();
    }
};

void perInvocation(benchmark::State& state) {
    // An inverted rate reads as seconds per invocation. Cancelled invocations are counted too, so
    // the divisor is 100,000 an iteration, not 90,000.
    state.counters["per_invocation"] =
        benchmark::Counter(static_cast<double>(state.iterations() * kInvocations),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_InvokeScheduleCancelFire(benchmark::State& state) {
    Headless h;
    std::int64_t fired = 0;
    for (auto _ : state) {
        for (int i = 0; i < kInvocations; ++i)
            h.targets[static_cast<std::size_t>(i)]->invoke("Fire", static_cast<float>(delayOf(i)));
        for (int i = 0; i < kInvocations; i += 10)
            h.targets[static_cast<std::size_t>(i)]->cancelInvoke("Fire");
        for (int f = 0; f < kFrames; ++f)
            h.engine->frame();
    }
    for (Target* t : h.targets)
        fired += t->fired;
    // The counters on the targets are never reset, so the total covers every iteration: three
    // iterations must give 270,000.
    if (fired != state.iterations() * (kInvocations - kInvocations / 10))
        state.SkipWithError("wrong number fired");
    perInvocation(state);
}
BENCHMARK(BM_InvokeScheduleCancelFire)->Unit(benchmark::kMillisecond);

void BM_PriorityQueueBaseline(benchmark::State& state) {
    // Supplies only the targets here; no engine frame runs inside the timed loop.
    Headless h;
    struct Entry {
        double due;
        std::uint64_t sequence;
        Target* target;
        std::uint32_t cancels;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            // std::priority_queue keeps the greatest entry on top, so ordering by "later" brings
            // up the earliest due. Equal times are common and fire in the order they were
            // scheduled.
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    std::int64_t fired = 0;
    double now = 0.0;
    std::uint64_t sequence = 0;
    for (auto _ : state) {
        std::priority_queue<Entry, std::vector<Entry>, Later> queue;
        for (int i = 0; i < kInvocations; ++i) {
            Target* t = h.targets[static_cast<std::size_t>(i)];
            queue.push({now + delayOf(i), ++sequence, t, t->cancels});
        }
        // Cancelling leaves the entry queued: it was pushed with count 0, the target now holds 1,
        // and the mismatch drops it when it comes due.
        for (int i = 0; i < kInvocations; i += 10)
            ++h.targets[static_cast<std::size_t>(i)]->cancels;
        for (int f = 0; f < kFrames; ++f) {
            now += 1.0 / 60.0;
            while (!queue.empty() && queue.top().due <= now) {
                // Copied because pop() destroys the element that top() refers to.
                const Entry e = queue.top();
                queue.pop();
                if (e.cancels == e.target->cancels)
                    e.target->fire();
            }
        }
    }
    for (Target* t : h.targets)
        fired += t->fired;
    if (fired != state.iterations() * (kInvocations - kInvocations / 10))
        state.SkipWithError("wrong number fired");
    perInvocation(state);
}
BENCHMARK(BM_PriorityQueueBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

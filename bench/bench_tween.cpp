// The tween engine's per-frame cost and its start cost.
//
// - Float tweens running (10,000 and 64,000; the 31 easings mixed, every other tween on real
//   time), advanced one frame per iteration: ns per tween per frame. The same tweens run
//   side by side in tweeny (Debian's header-only C++ tweening library), stepped by the same
//   game or real delta and written to the same kind of float; the summary prints ours /
//   theirs.
// - The anchor: the same 64,000 linear tweens as a plain contiguous loop (one record of
//   target, start, end, elapsed and length each, half on game time and half on real time,
//   written through the target pointer); oursRunningLinear reports its time over the loop's
//   as "x_plain".
// - Starting tweens once the pool is warm, with a replaced global operator new counting
//   heap allocations: allocations per start (the goal is zero).
//
// The tweens last 10^5 s so none completes while measured; both sides then do the same work
// every frame.
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#ifdef PURSUIT_HAVE_TWEENY
#include <tweeny/tweeny.h>
#endif

// --------------------------------------------------------------------------- allocations

namespace {
std::size_t gAllocations = 0; // heap allocations so far, counted by the operators below
// Out of line, so the compiler does not pair an inlined free() with operator new and warn.
[[gnu::noinline]] void releaseBlock(void* p) noexcept {
    std::free(p);
}
} // namespace

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return ::operator new(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    ++gAllocations;
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return ::operator new(n, a);
}
void operator delete(void* p) noexcept {
    releaseBlock(p);
}
void operator delete[](void* p) noexcept {
    releaseBlock(p);
}
void operator delete(void* p, std::size_t) noexcept {
    releaseBlock(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    releaseBlock(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    releaseBlock(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    releaseBlock(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    releaseBlock(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    releaseBlock(p);
}

namespace {

using namespace engine::tween;

constexpr float kRealDelta = 0.016f; // one frame, as the two libraries both take it exactly
constexpr float kGameDelta = 0.008f; // at a time scale of one half
constexpr float kDuration = 100'000.f;

// --------------------------------------------------------------------------- running

// The plain loop's seconds per frame, once measured.
double& plainLoopTime() {
    static double seconds = 0.0;
    return seconds;
}

struct PlainTween {
    float* target;
    float from, to, elapsed, duration;
    bool realtime;
};

void plainLoopLinear(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(n, 0.f);
    std::vector<PlainTween> tweens;
    tweens.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        tweens.push_back({&values[i], 0.f, 1.f, 0.f, kDuration, (i & 1) != 0});
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (PlainTween& t : tweens) {
            t.elapsed += t.realtime ? kRealDelta : kGameDelta;
            const float f = std::min(t.elapsed / t.duration, 1.f);
            *t.target = t.from + (t.to - t.from) * f;
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    plainLoopTime() =
        spent.count() / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    state.counters["tweens"] = static_cast<double>(n);
}
BENCHMARK(plainLoopLinear)->Arg(64'000);

// range(1) < 0: the 31 easings mixed; otherwise every tween on that one easing.
void oursRunning(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    const auto oneCurve = state.range(1);
    TweenManager tweens;
    tweens.reserve(n);
    std::vector<float> values(n, 0.f);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &values[i];
        const Tween t = tweens.to([v] { return *v; }, [v](float x) { *v = x; }, 1.f, kDuration)
                            .ease(static_cast<Ease>(oneCurve >= 0 ? oneCurve : i % kEaseCount));
        if (i & 1)
            t.realtime();
    }
    tweens.frameStep(kGameDelta, kRealDelta); // every tween reads its start
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        tweens.frameStep(kGameDelta, kRealDelta);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const double perFrame =
        spent.count() / static_cast<double>(std::max<std::int64_t>(state.iterations(), 1));
    if (oneCurve == static_cast<int>(Ease::Linear) && n == 64'000 && plainLoopTime() > 0.0)
        state.counters["x_plain"] = perFrame / plainLoopTime();
    if (tweens.activeCount() != n)
        state.SkipWithError("a tween completed while measured");
    state.counters["tweens"] = static_cast<double>(n);
    state.counters["hot_bytes"] = sizeof(detail::Hot);
    state.counters["cold_bytes"] = sizeof(detail::Cold);
}
BENCHMARK(oursRunning)->Args({10'000, -1})->Args({64'000, -1});
// What the engine itself costs, with the cheapest curve.
BENCHMARK(oursRunning)->Args({64'000, static_cast<int>(Ease::Linear)})->Name("oursRunningLinear");

#ifdef PURSUIT_HAVE_TWEENY
tweeny::tween<float> tweenyWith(int ease, std::uint32_t ms) {
    auto t = tweeny::from(0.f).to(1.f).during(ms);
    using E = tweeny::easing;
    switch (static_cast<Ease>(ease)) {
    case Ease::Linear:
        t.via(E::linear);
        break;
    case Ease::InSine:
        t.via(E::sinusoidalIn);
        break;
    case Ease::OutSine:
        t.via(E::sinusoidalOut);
        break;
    case Ease::InOutSine:
        t.via(E::sinusoidalInOut);
        break;
    case Ease::InQuad:
        t.via(E::quadraticIn);
        break;
    case Ease::OutQuad:
        t.via(E::quadraticOut);
        break;
    case Ease::InOutQuad:
        t.via(E::quadraticInOut);
        break;
    case Ease::InCubic:
        t.via(E::cubicIn);
        break;
    case Ease::OutCubic:
        t.via(E::cubicOut);
        break;
    case Ease::InOutCubic:
        t.via(E::cubicInOut);
        break;
    case Ease::InQuart:
        t.via(E::quarticIn);
        break;
    case Ease::OutQuart:
        t.via(E::quarticOut);
        break;
    case Ease::InOutQuart:
        t.via(E::quarticInOut);
        break;
    case Ease::InQuint:
        t.via(E::quinticIn);
        break;
    case Ease::OutQuint:
        t.via(E::quinticOut);
        break;
    case Ease::InOutQuint:
        t.via(E::quinticInOut);
        break;
    case Ease::InExpo:
        t.via(E::exponentialIn);
        break;
    case Ease::OutExpo:
        t.via(E::exponentialOut);
        break;
    case Ease::InOutExpo:
        t.via(E::exponentialInOut);
        break;
    case Ease::InCirc:
        t.via(E::circularIn);
        break;
    case Ease::OutCirc:
        t.via(E::circularOut);
        break;
    case Ease::InOutCirc:
        t.via(E::circularInOut);
        break;
    case Ease::InElastic:
        t.via(E::elasticIn);
        break;
    case Ease::OutElastic:
        t.via(E::elasticOut);
        break;
    case Ease::InOutElastic:
        t.via(E::elasticInOut);
        break;
    case Ease::InBack:
        t.via(E::backIn);
        break;
    case Ease::OutBack:
        t.via(E::backOut);
        break;
    case Ease::InOutBack:
        t.via(E::backInOut);
        break;
    case Ease::InBounce:
        t.via(E::bounceIn);
        break;
    case Ease::OutBounce:
        t.via(E::bounceOut);
        break;
    case Ease::InOutBounce:
        t.via(E::bounceInOut);
        break;
    }
    return t;
}

// tweeny counts time in whole milliseconds.
void tweenyRunning(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    constexpr auto realMs = static_cast<std::int32_t>(kRealDelta * 1000.f + 0.5f);
    constexpr auto gameMs = static_cast<std::int32_t>(kGameDelta * 1000.f + 0.5f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        tweens.push_back(tweenyWith(static_cast<int>(i % kEaseCount),
                                    static_cast<std::uint32_t>(kDuration * 1000.f)));
    std::vector<float> values(n, 0.f);
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i)
            values[i] = tweens[i].step((i & 1) ? realMs : gameMs);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(n);
}
BENCHMARK(tweenyRunning)->Arg(10'000)->Arg(64'000);
#endif

// --------------------------------------------------------------------------- starting

enum class StartKind { SetterOnly, WithCallbacks, StdFunctionSetter };

void start(TweenManager& tweens, StartKind kind, float* v, int* counter) {
    switch (kind) {
    case StartKind::SetterOnly:
        tweens.to([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f).ease(Ease::OutBack);
        break;
    case StartKind::WithCallbacks:
        tweens.to([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f)
            .delay(0.5f)
            .loops(2, LoopType::Yoyo)
            .realtime()
            .onStart([counter] { ++*counter; })
            .onUpdate([counter, v] { *counter += *v > 0.5f; })
            .onComplete([counter] { --*counter; });
        break;
    case StartKind::StdFunctionSetter: {
        std::function<void(float)> set = [v](float x) { *v = x; };
        tweens.to([v] { return *v; }, std::move(set), 1.f, 1.f);
        break;
    }
    }
}

// Each iteration starts a batch on a warm pool, then kills and frees it (not timed).
void starting(benchmark::State& state, StartKind kind) {
    constexpr std::size_t kBatch = 1000;
    TweenManager tweens;
    std::vector<float> values(kBatch, 0.f);
    int counter = 0;
    auto batch = [&] {
        for (std::size_t i = 0; i < kBatch; ++i)
            start(tweens, kind, &values[i], &counter);
    };
    auto clear = [&] {
        tweens.killAll();
        tweens.frameStep(0.f, 0.f);
    };
    const std::size_t cold = gAllocations;
    batch(); // warm: the pool grows to the batch once (and shows the counter counts)
    const std::size_t warming = gAllocations - cold;
    clear();
    std::size_t allocations = 0, starts = 0;
    for (auto _ : state) {
        const std::size_t before = gAllocations;
        batch();
        allocations += gAllocations - before;
        starts += kBatch;
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
    state.counters["allocs_per_start"] =
        static_cast<double>(allocations) / static_cast<double>(starts);
    state.counters["allocs_warming"] = static_cast<double>(warming);
    state.SetItemsProcessed(static_cast<std::int64_t>(starts));
}
BENCHMARK_CAPTURE(starting, setterOnly, StartKind::SetterOnly);
BENCHMARK_CAPTURE(starting, withCallbacks, StartKind::WithCallbacks);
BENCHMARK_CAPTURE(starting, stdFunctionSetter, StartKind::StdFunctionSetter);

// --------------------------------------------------------------------------- summary

// Prints the usual table, then ns per tween per frame and ours / tweeny for each size.
class Summary : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = r.run_name.function_name;
            const auto it = r.counters.find("tweens");
            if (it == r.counters.end())
                continue;
            const auto n = static_cast<long>(it->second.value);
            Entry& e = entries_[n];
            const double perTween = r.GetAdjustedRealTime() / static_cast<double>(n); // ns
            if (name == "oursRunning" && (median || !e.oursMedian))
                e.ours = perTween, e.oursMedian = median;
            if (name == "tweenyRunning" && (median || !e.theirsMedian))
                e.theirs = perTween, e.theirsMedian = median;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-8s %22s %22s %14s\n", "tweens", "ours ns/tween/frame",
                    "tweeny ns/tween/frame", "ours / tweeny");
        for (const auto& [n, e] : entries_) {
            if (e.theirs > 0)
                std::printf("%-8ld %22.2f %22.2f %14.2f\n", n, e.ours, e.theirs, e.ours / e.theirs);
            else
                std::printf("%-8ld %22.2f %22s %14s\n", n, e.ours, "-", "-");
        }
    }

  private:
    struct Entry {
        double ours = 0, theirs = 0;
        bool oursMedian = false, theirsMedian = false;
    };
    std::map<long, Entry> entries_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Summary summary;
    benchmark::RunSpecifiedBenchmarks(&summary);
    benchmark::Shutdown();
    return 0;
}

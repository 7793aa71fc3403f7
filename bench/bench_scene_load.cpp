// Loading a 5,000-object scene file (about 1.7 MB): the JSON parse alone, by the loader's
// parser and by nlohmann-json's DOM for comparison, against the loader's full build into a
// fresh world (read, parse, objects, components, every field, references resolved, awake and
// enable). A further case reloads through the loader's cache of parsed files, which is the
// cost of the build without the parse.
//
// Anchors: RapidJSON's DOM parse and simdjson's DOM parse of the same text, two of the fastest
// plain parsers, which build no objects at all. The target is a full load within twice
// RapidJSON's parse; the ratios are printed after the table (medians when repeated).
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/Event.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <simdjson.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;

// The scene text spells these values by name ("gait": "Run"), so the strings paired with them in
// registerBenchTypes must match what components() writes.
enum class Gait { Walk, Run, Drive };

// A plain value rather than a component. Spawner holds a list of these, so loading one exercises
// nested objects inside an array field.
struct Wave {
    int count = 0;
    float delay = 0.f;
    // Each name given here is the key the scene text uses for that member. Renaming a key means
    // changing the generator strings in components() as well.
    static void describe(meta::TypeBuilder<Wave>& t) {
        t.field("count", &Wave::count).field("delay", &Wave::delay);
    }
};

// The target of the cross-object references: makeScene puts one on every root, and a Spawner's
// guard and onHit point at it.
class Health : public Component {
  public:
    int max = 100;
    float regen = 0.f;
    Color tint;
    std::vector<float> thresholds;
    // Bound by name as an op, so the "op": "Heal" entry of a Spawner's onHit list can refer to it.
    void Heal() { regen += 1.f; }
    static void describe(meta::TypeBuilder<Health>& t) {
        t.field("max", &Health::max)
            .field("regen", &Health::regen)
            .field("tint", &Health::tint)
            .field("thresholds", &Health::thresholds)
            .op("Heal", &Health::Heal);
    }
};

// Covers one field of each simple kind: number, vector, enum, string and object reference.
class Mover : public Component {
  public:
    float speed = 0.f;
    Vec3 axis{0.f};
    Gait gait = Gait::Walk;
    std::string label;
    Ref<GameObject> target;
    static void describe(meta::TypeBuilder<Mover>& t) {
        t.field("speed", &Mover::speed)
            .field("axis", &Mover::axis)
            .field("gait", &Mover::gait)
            .field("label", &Mover::label)
            .field("target", &Mover::target);
    }
};

// The costliest fields to build: a list of described values, a reference to a component rather
// than to an object, and an event bound to a target and an op.
class Spawner : public Component {
  public:
    std::vector<Wave> waves;
    Ref<Health> guard;
    Event onHit;
    bool armed = false;
    static void describe(meta::TypeBuilder<Spawner>& t) {
        t.field("waves", &Spawner::waves)
            .field("guard", &Spawner::guard)
            .field("onHit", &Spawner::onHit)
            .field("armed", &Spawner::armed);
    }
};

void registerBenchTypes(meta::Registry& r) {
    meta::registerEngineTypes(r);
    r.addEnum<Gait>("Gait", {{"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Drive", Gait::Drive}});
    r.add<Wave>("Wave");
    r.add<Health>("Health");
    r.add<Mover>("Mover");
    r.add<Spawner>("Spawner");
}

// Each root brings 1 + 7 * 7 = 50 objects. pathOf's callers take indices modulo these counts, so
// changing them keeps the generated targets in range.
constexpr int kRoots = 100, kChildren = 7, kGrandchildren = 6; // 100 * (1 + 7 * (1 + 6)) = 5000

// Builds the absolute path of an object, leaving out the levels whose index is negative: pathOf(3)
// is "/Block 3" and pathOf(3, 2) is "/Block 3/Street 2". The words and spacing must equal the
// names makeScene writes, or the references would point at nothing.
std::string pathOf(int root, int child = -1, int grandchild = -1) {
    std::string p = "/Block " + std::to_string(root);
    if (child >= 0)
        p += "/Street " + std::to_string(child);
    if (grandchild >= 0)
        p += "/House " + std::to_string(grandchild);
    return p;
}

// Components for the n-th object: one to three, cycling through the types, with a reference
// on about every third object.
std::string components(int n, int root) {
    std::ostringstream out;
    // The count and the starting type both come from n % 3, which leaves three mixes: remainder 0
    // gives a Health alone, 1 gives Mover and Spawner, 2 gives Spawner, Health and Mover. No
    // object gets the same type twice.
    const int count = n % 3 + 1;
    out << "\"components\": [";
    for (int i = 0; i < count; ++i) {
        if (i)
            out << ", ";
        switch ((n + i) % 3) {
        case 0:
            out << R"({ "type": "Health", "fields": { "max": )" << 50 + n % 50
                << R"(, "regen": 0.5, "tint": [1, 0.5, 0.25, 1], "thresholds": [0.25, 0.5, 0.75] } })";
            break;
        case 1:
            // The integer runs straight into the ".5" of the next literal, so n = 20 writes a
            // speed of 3.5.
            out << R"({ "type": "Mover", "fields": { "speed": )" << n % 17
                << R"(.5, "axis": [0, 1, 0], "gait": "Run", "label": "mover )" << n << '"';
            // The target is a street of the next block, so for all but the last block it names an
            // object further down the file; block 99 wraps round to block 0. For n = 4 under root
            // 0 it is "/Block 1/Street 4". The relative ".." is used only by three-component
            // objects whose n is a multiple of 5, such as n = 5.
            if (n % 3 == 1)
                out << R"(, "target": ")" << pathOf((root + 1) % kRoots, n % kChildren) << '"';
            else if (n % 5 == 0)
                out << R"(, "target": "..")";
            out << " } }";
            break;
        default:
            out << R"({ "type": "Spawner", "fields": { "armed": true, "waves": [ { "count": 3, "delay": 1.5 }, { "count": 5, "delay": 0.5 } ])";
            // Both references go to the Health on this object's own root. For n = 4 under root 0
            // they read "/Block 0:Health".
            if (n % 4 == 0)
                out << R"(, "guard": ")" << pathOf(root) << R"(:Health", "onHit": [ { "target": ")"
                    << pathOf(root) << R"(:Health", "op": "Heal" } ])";
            out << " } }";
            break;
        }
    }
    out << "]";
    return out.str();
}

// Writes the scene by hand as text, deterministically, so every run and every parser gets the same
// bytes.
std::string makeScene() {
    std::ostringstream out;
    int n = 0;
    out << "{ \"name\": \"Bench\", \"objects\": [\n";
    for (int r = 0; r < kRoots; ++r) {
        if (r)
            out << ",\n";
        // Every root holds a Health, so references to "<root>:Health" always resolve.
        out << R"({ "name": "Block )" << r << R"(", "position": [)" << r
            << R"(, 0, 0], "components": [ { "type": "Health" } ], "children": [)";
        // The root uses up a number although its component is fixed, so block r covers 50r to 50r
        // + 49: Street c is number 50r + 1 + 7c and its House g is 50r + 2 + 7c + g. The mix of
        // components therefore shifts from block to block.
        ++n;
        for (int c = 0; c < kChildren; ++c) {
            if (c)
                out << ",";
            out << "\n  { \"name\": \"Street " << c << "\", \"rotation\": [0, " << c * 10
                << ", 0], " << components(n++, r) << ", \"children\": [";
            for (int g = 0; g < kGrandchildren; ++g) {
                if (g)
                    out << ",";
                out << "\n    { \"name\": \"House " << g << "\", \"position\": [" << g
                    << ", 0, 1], \"scale\": [1, 2, 1], " << components(n++, r) << " }";
            }
            out << " ] }";
        }
        out << " ] }";
    }
    out << "\n] }\n";
    return out.str();
}

// Holds the scene both in memory, for the cases that only parse, and on disk, for those that go
// through the loader, along with the registry both loader cases share. It owns the temporary
// directory, whose name carries the process id so that concurrent runs stay apart.
class BenchContent {
  public:
    BenchContent()
        : root_(fs::temp_directory_path() / ("pursuit-bench-scene-" + std::to_string(::getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "scenes");
        text_ = makeScene();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a loader can open it.
        std::ofstream(root_ / "scenes/bench.json", std::ios::binary) << text_;
        registerBenchTypes(registry_);
    }
    ~BenchContent() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& root() const { return root_; }
    const std::string& text() const { return text_; }
    const meta::Registry& registry() const { return registry_; }

  private:
    fs::path root_;
    std::string text_;
    meta::Registry registry_;
};

// Built on first use and kept until the process exits. Each benchmark calls it before its timed
// loop, so generating and writing the scene is never measured.
const BenchContent& content() {
    static const BenchContent c;
    return c;
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = content().text();
    for (auto _ : state) {
        std::string error;
        auto data = parseSceneFile("scenes/bench.json", text, error);
        // Keeps the parse from being optimised away. The result is local to the iteration, so
        // freeing it counts towards the time.
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_ParseOnlyNlohmannDom(benchmark::State& state) {
    const std::string& text = content().text();
    for (auto _ : state) {
        // The arguments after the text are no callback, throw on malformed input, and ignore
        // comments.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, true, true);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOnlyNlohmannDom)->Unit(benchmark::kMillisecond);

void BM_AnchorRapidJsonDom(benchmark::State& state) {
    const std::string& text = content().text();
    for (auto _ : state) {
        rapidjson::Document doc;
        // Parses from pointer and length, so no terminator is searched for. The document is new
        // each time, so its allocations are part of the figure.
        doc.Parse<rapidjson::kParseCommentsFlag>(text.data(), text.size());
        if (doc.HasParseError()) {
            state.SkipWithError("RapidJSON refused the scene");
            // SkipWithError does not leave the loop by itself; without the break the remaining
            // iterations would still run.
            break;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnchorRapidJsonDom)->Unit(benchmark::kMillisecond);

void BM_AnchorSimdjsonDom(benchmark::State& state) {
    // simdjson reads past the end of its input and needs padding there. The padded copy is made
    // once, outside the timing.
    const simdjson::padded_string text(content().text());
    // Reused across iterations, so its buffers are allocated once and then kept. The parsed
    // element points into the parser and is valid only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        if (parser.parse(text).get(doc) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the scene");
            break;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnchorSimdjsonDom)->Unit(benchmark::kMillisecond);

// A fresh loader each time, so its cache of parsed files never skips the parse.
void loadIntoFreshWorld(benchmark::State& state, bool freshLoader) {
    // Lives across all iterations of a run, so what it has cached from one load is there for the
    // next.
    SceneLoader shared(content().registry(), content().root());
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Made in both cases, even when the shared one is used, so the untimed setup is the same.
        // Being declared before the world, it is destroyed after it on every way out of the loop
        // body.
        auto loader = std::make_unique<SceneLoader>(content().registry(), content().root());
        SceneLoader& use = freshLoader ? *loader : shared;
        auto world = std::make_unique<World>(&content().registry());
        world->setSceneBuilder(use.builder());
        state.ResumeTiming();

        std::optional<std::string> error = world->loadFileNow("scenes/bench.json");

        state.PauseTiming();
        if (error) {
            state.SkipWithError(error->c_str());
            break;
        }
        // Counted afresh each time, so the counter shows the size of the last world, 5,000 for
        // this scene, and not a running total.
        objects = 0;
        // The comma expression counts the object and then returns true whatever the count is.
        world->forEachObject([&](GameObject&) { return ++objects, true; });
        // The world is torn down while the clock is stopped, so only the load is charged for it.
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["file_bytes"] = static_cast<double>(content().text().size());
}

void BM_FullLoad(benchmark::State& state) {
    loadIntoFreshWorld(state, true);
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond);

void BM_ReloadCachedParse(benchmark::State& state) {
    loadIntoFreshWorld(state, false);
}
BENCHMARK(BM_ReloadCachedParse)->Unit(benchmark::kMillisecond);

// Ending a scene of N plain root objects (the next scene is empty): the time should grow with
// N, not with its square.
void BM_EndSceneOfRoots(benchmark::State& state) {
    const int roots = static_cast<int>(state.range(0));
    const fs::path root = content().root();
    std::string text = "{ \"objects\": [";
    // The std::string in the middle turns the joins into string concatenation. The result is {
    // "name": "R0" }, { "name": "R1" } and so on.
    for (int i = 0; i < roots; ++i)
        text += (i ? ", " : "") + std::string("{ \"name\": \"R") + std::to_string(i) + "\" }";
    std::ofstream(root / "scenes/roots.json", std::ios::binary) << text << "] }";
    std::ofstream(root / "scenes/empty.json", std::ios::binary) << "{ \"objects\": [] }";
    SceneLoader loader(content().registry(), root);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(&content().registry());
        world->setSceneBuilder(loader.builder());
        if (std::optional<std::string> error = world->loadFileNow("scenes/roots.json")) {
            state.SkipWithError(error->c_str());
            break;
        }
        state.ResumeTiming();
        // The timed part: loading the empty scene into the populated world ends the old one. Going
        // from 30,000 to 60,000 roots should about double the time; quadratic work would make it
        // four times as long.
        world->loadFileNow("scenes/empty.json");
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EndSceneOfRoots)->Arg(30'000)->Arg(60'000)->Unit(benchmark::kMillisecond);

// The table as usual, keeping each case's time (the median when repeated) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Repetitions overwrite one another and the median, reported after them, replaces them
            // all. The key is the bare function name without arguments or repeat suffixes, so
            // cases that differ only in their argument share one entry and the last one stays.
            if (run.run_type == Run::RT_Iteration || median)
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void printRatios() const {
        // Prints nothing if either case was filtered out on the command line or the divisor is
        // zero. The compared cases all report in milliseconds, so the units cancel: 30 ms against
        // 20 ms prints 1.50x.
        const auto ratio = [&](const char* what, const char* of, const char* to, const char* goal) {
            const auto a = times_.find(of), b = times_.find(to);
            if (a != times_.end() && b != times_.end() && b->second > 0)
                std::printf("%s: %.2fx%s\n", what, a->second / b->second, goal);
        };
        ratio("full load / RapidJSON DOM parse", "BM_FullLoad", "BM_AnchorRapidJsonDom",
              " (goal <= 2x)");
        ratio("full load / simdjson DOM parse", "BM_FullLoad", "BM_AnchorSimdjsonDom", "");
        ratio("loader parse / RapidJSON DOM parse", "BM_ParseOnly", "BM_AnchorRapidJsonDom", "");
    }

  private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the flags it knows, so anything left is a mistyped option and
    // stops the program before any case runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    // Passing the reporter replaces the default console one. It has to outlive this call, since
    // the ratios are read from the times it collected.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}

/*
 * Lets a test write scene text to disk, load it through a real engine and inspect the objects that
 * result. The constructor fills the registry, then makes the loader and the engine over it, and
 * finally gives the world the loader's builder; loading depends on that order. From there
 * loadText() writes the file and has the world load it, while object() and component() look up
 * what was built. The component types record the hooks and operations that reached them, so a test
 * can see what ran as well as which values were set.
 */
#pragma once
// Test-only component and record types covering every field kind, and a fixture that runs an
// engine over a content root in a fresh temporary directory.

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Event.h"
#include "engine/scene/SceneLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::loadertest {

// Files use the names given in registerTestTypes(), so a new enumerator has to be added there as
// well. The list in messages, "Mode (Car, Bike, Foot)", changes with it.
enum class Mode { Car, Bike, Foot };

// Not a Component, so it can be the value of a field or an item of a list, but a scene that lists
// it under "components" is refused.
struct Stats {
    float LevelTime = 0.f;
    int reward = 0;
    Mode mode = Mode::Car;
    Ref<GameObject> spawn;

    static void describe(meta::TypeBuilder<Stats>& t) {
        t.field("LevelTime", &Stats::LevelTime)
            .field("reward", &Stats::reward)
            .field("mode", &Stats::mode)
            .field("spawn", &Stats::spawn);
    }
};

// Its operations take none, one or two arguments so that bindings can be tested against each
// count. A binding carries at most one "arg", so Both can be registered but not bound.
class Counter : public Component {
  public:
    int count = 0;
    Mode lastMode = Mode::Car;
    std::string lastText;

    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Choose(Mode m) { lastMode = m; }
    void Say(std::string text) { lastText = std::move(text); }
    void Both(int a, int b) { count += a + b; }

    // lastMode and lastText are left out, so a file cannot set them as fields; they change only
    // through Choose and Say.
    static void describe(meta::TypeBuilder<Counter>& t) {
        t.field("count", &Counter::count)
            .op("Bump", &Counter::Bump)
            .op("Add", &Counter::Add)
            .op("Choose", &Counter::Choose)
            .op("Say", &Counter::Say)
            .op("Both", &Counter::Both);
    }
};

// A component type derived from another: references to a Counter accept it.
class Special : public Counter {
  public:
    bool special = true;
    void Reset() { count = 0; }
    static void describe(meta::TypeBuilder<Special>& t) {
        // Naming Counter as the base is what lets a reference to a Counter accept a Special. Reset
        // is registered here only, so a plain Counter has no such operation.
        t.base<Counter>().field("special", &Special::special).op("Reset", &Special::Reset);
    }
};

class Probe : public Component {
  public:
    bool flag = false;
    int number = 0;
    float ratio = 0.f;
    std::string text;
    // Starts with a text, so a field that was left alone can be told from one that was emptied.
    std::optional<std::string> status = "unset";
    Vec2 v2{0.f};
    Vec3 v3{0.f};
    Vec4 v4{0.f};
    Quat turn = math::identity();
    Color tint;
    Mode mode = Mode::Car;
    Ref<GameObject> target;
    Ref<Counter> counter;
    std::vector<int> numbers;
    std::array<float, 3> fixed{};
    std::vector<Ref<GameObject>> targets;
    Stats stats;
    std::vector<Stats> levels;
    Event onClick;
    Prefab spawn;

    // This and the other hook records are not described below, so a scene cannot set them and a
    // value other than the default comes from a hook.
    int awakes = 0;
    int enables = 0;
    Vec3 positionAtAwake{0.f};
    bool targetAtAwake = false; // references are set before any hook runs

    // Copies the position and the state of the reference at this moment; read after the load, they
    // could not show what was already set when the hook ran.
    void awake() override {
        ++awakes;
        positionAtAwake = transform().position();
        targetAtAwake = static_cast<bool>(target);
    }
    void onEnable() override { ++enables; }

    int level() const { return level_; }
    void setLevel(int level) { level_ = level; }

    // "level" goes through its getter and setter instead of a member. "doubled" has only a
    // function to read it, 6 for a number of 3, so a file that sets it is refused as read-only.
    static void describe(meta::TypeBuilder<Probe>& t) {
        t.field("flag", &Probe::flag)
            .field("number", &Probe::number)
            .field("ratio", &Probe::ratio)
            .field("text", &Probe::text)
            .field("status", &Probe::status)
            .field("v2", &Probe::v2)
            .field("v3", &Probe::v3)
            .field("v4", &Probe::v4)
            .field("turn", &Probe::turn)
            .field("tint", &Probe::tint)
            .field("mode", &Probe::mode)
            .field("target", &Probe::target)
            .field("counter", &Probe::counter)
            .field("numbers", &Probe::numbers)
            .field("fixed", &Probe::fixed)
            .field("targets", &Probe::targets)
            .field("stats", &Probe::stats)
            .field("levels", &Probe::levels)
            .field("onClick", &Probe::onClick)
            .field("spawn", &Probe::spawn)
            .property("level", &Probe::level, &Probe::setLevel)
            .computed<int>("doubled", [](Probe& p) { return p.number * 2; });
    }

  private:
    int level_ = 0;
};

inline void registerTestTypes(meta::Registry& r) {
    meta::registerEngineTypes(r);
    r.addEnum<Mode>("Mode", {{"Car", Mode::Car}, {"Bike", Mode::Bike}, {"Foot", Mode::Foot}});
    r.add<Stats>("Stats");
    r.add<Counter>("Counter");
    r.add<Special>("Special");
    r.add<Probe>("Probe");
}

class SceneLoaderFixture : public ::testing::Test {
  protected:
    SceneLoaderFixture() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Parameterised tests have "/" in their names, which would otherwise turn into nested
        // directories.
        std::string stem = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : stem)
            if (c == '/')
                c = '_';
        // The process id and the test's name keep tests that run at the same time apart. An id can
        // come round again, so leftovers are removed before the directory is made.
        root_ = std::filesystem::temp_directory_path() /
                ("pursuit-loader-" + std::to_string(::getpid()) + "-" + stem);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        registerTestTypes(registry_);
        loader_ = std::make_unique<SceneLoader>(registry_, root_);
        engine_ = std::make_unique<Engine>(registry_, Device{prefs_, clock_, log_});
        world().setSceneBuilder(loader_->builder());
    }
    // The engine goes first, while the loader and the files still exist. The error_code form keeps
    // a failed removal from throwing out of a destructor.
    ~SceneLoaderFixture() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    // Replaces a file of the same name. Binary mode keeps each byte as given, so the columns and
    // the NUL in expected messages hold, and the stream closes at the end of its statement, before
    // any load reads the file.
    void write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = root_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Writes `text` as scenes/<name>.json and loads it the way a scene load does.
    std::optional<std::string> loadText(const std::string& text, const std::string& name = "test") {
        const std::string file = "scenes/" + name + ".json";
        write(file, text);
        return world().loadFileNow(file);
    }
    // ASSERT leaves only this function, so after a failed load the calling test carries on.
    void loadOk(const std::string& text) {
        const std::optional<std::string> error = loadText(text);
        ASSERT_FALSE(error.has_value()) << *error;
    }

    World& world() { return engine_->world(); }
    // Throws instead of returning null, so a wrong path ends the test as a failure with the path
    // in its message.
    GameObject& object(const std::string& path) {
        GameObject* o = world().findByPath(path);
        if (!o)
            throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T> T& component(const std::string& path) {
        T* c = object(path).getComponent<T>();
        if (!c)
            throw std::runtime_error("no component on " + path);
        return *c;
    }

    // Members are destroyed in reverse order, so the registry, preferences, clock and log handed
    // to the loader and engine must stay declared above them.
    std::filesystem::path root_;
    meta::Registry registry_;
    Prefs prefs_ = Prefs::inMemory();
    WallClock clock_ = WallClock::fixed(0, 0);
    Log log_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<Engine> engine_;
};

} // namespace engine::loadertest

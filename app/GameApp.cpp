/*
 * Runs the game as a series of engine runs over one store, clock, log and build table. The
 * constructor reads the build table and calls startRun, which builds an engine around those shared
 * parts; restart ends that engine and calls startRun again, and quit ends it for good and closes
 * the store. Scene and file loads go to the current engine's world, so they need a run that has
 * not been quit.
 */
#include "app/GameApp.h"

#include "engine/input/InputSystem.h"
#include "engine/loop/Services.h"
#include "game/GameTypes.h"
#include "kits/KitTypes.h"
#include "kits/device/Application.h"

namespace app {

const engine::meta::Registry& GameApp::registry() {
    // Built on first use and never changed after: a description of the program's types,
    // not state of a run.
    static const engine::meta::Registry* registry = [] {
        // Not deleted, so the reference stays valid even for destructors that run while the
        // process exits.
        auto* r = new engine::meta::Registry();
        engine::meta::registerEngineTypes(*r);
        kits::registerKitTypes(*r);
        game::registerGameTypes(*r);
        return r;
    }();
    return *registry;
}

// The loader and the build table come before startRun, which hands both to the new world. A build
// table error is kept rather than thrown, and loadScene adds it to its message.
GameApp::GameApp(AppSettings settings, engine::Prefs prefs, engine::WallClock clock)
    : settings_(std::move(settings)), prefs_(std::move(prefs)), clock_(clock) {
    loader_ = std::make_unique<engine::SceneLoader>(registry(), settings_.contentRoot);
    std::string error;
    buildTable_ = loader_->loadBuildTable("build.json", &error);
    if (!error.empty())
        contentError_ = error;
    startRun();
}

GameApp::~GameApp() {
    quit();
}

// Seed and frame rate come from settings_, so values set during one run carry over to the next.
// `booted_` is cleared because the new world has not loaded scene 0.
void GameApp::startRun() {
    booted_ = false;
    engine_ = std::make_unique<engine::Engine>(
        registry(), engine::Device{prefs_, clock_, log_, &records_}, settings_.seed);
    engine::installServices(*engine_);
    engine_->setFrameRate(settings_.fps);
    applyPlatform();
    engine_->world().setBuildTable(buildTable_);
    engine_->world().setSceneBuilder(loader_->builder());
}

// Shutdown comes before the commit, so what its hooks write to the store is saved too. The old
// engine is destroyed before startRun; assigning over it would let two engines exist at once on
// the same store.
void GameApp::restart() {
    engine_->shutdown();
    engine_.reset();
    prefs_.commit();
    startRun();
}

void GameApp::quit() {
    if (quit_)
        return;
    // Set before the shutdown, so a second call, from the destructor for instance, returns at
    // once.
    quit_ = true;
    if (engine_)
        engine_->shutdown();
    engine_.reset();
    prefs_.close();
}

// Changes the running engine and also the setting that the next restart uses.
void GameApp::setSeed(std::uint64_t seed) {
    settings_.seed = seed;
    engine_->random().seed(seed);
}

void GameApp::setFrameRate(double fps) {
    settings_.fps = fps;
    engine_->setFrameRate(fps);
}

// Each run has a new input system, so startRun calls this every time; a later change to
// settings().android needs another call to take effect.
void GameApp::applyPlatform() {
    const bool android = settings_.android;
    if (auto* input = engine_->system<engine::input::InputSystem>())
        input->setPlatform(android ? engine::input::RuntimePlatform::Android
                                   : engine::input::RuntimePlatform::LinuxPlayer);
    kits::device::Application::settings().platform =
        android ? kits::device::Platform::Android : kits::device::Platform::Desktop;
}

std::size_t GameApp::sceneCount() const {
    return buildTable_.size();
}

namespace {
// A path as short as it can be said from the current directory, so messages read the same
// wherever the repository is.
std::string shown(const std::filesystem::path& p) {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec)
        return p.string();
    const std::filesystem::path absolute = std::filesystem::absolute(p, ec);
    if (ec)
        return p.string();
    // From `/w`, `/w/content/build.json` becomes `content/build.json`, while `/x/build.json` would
    // start with `..` and is shown in full instead.
    const std::filesystem::path near = absolute.lexically_proximate(here);
    const bool inside = !near.empty() && near.begin()->string() != "..";
    return (inside ? near : absolute.lexically_normal()).string();
}

// The loader names a file as it was given to it; the script named it as `given`.
std::string renamed(std::string text, const std::string& name, const std::string& given) {
    std::size_t at = 0;
    while ((at = text.find(name, at)) != std::string::npos) {
        text.replace(at, name.size(), given);
        // Skips the inserted text, which may contain `name` again: `../w/a.json` holds
        // `/w/a.json`, and searching it anew would never end.
        at += given.size();
    }
    return text;
}
} // namespace

std::optional<std::string> GameApp::loadScene(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With 7 scenes, 0
    // to 6 pass.
    if (index < 0 || static_cast<std::size_t>(index) >= buildTable_.size())
        return "scene " + std::to_string(index) + " is missing: the build table (" +
               shown(settings_.contentRoot / "build.json") + ") has " +
               std::to_string(buildTable_.size()) + " scene(s)" +
               (contentError_ ? "; " + *contentError_ : std::string());
    engine::SceneLoadOperation op = engine_->world().loadScene(index);
    // The load is just a request until a frame runs, so `op` is read afterwards.
    engine_->frame();
    if (op->failed)
        return op->error;
    // Once scene 0 has loaded, later scenes leave this true.
    booted_ = booted_ || index == 0;
    return std::nullopt;
}

std::optional<std::string> GameApp::loadFile(const std::string& path) {
    // The loader reads names under the content root; an absolute name stands for itself.
    std::error_code ec;
    const std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    std::optional<std::string> error = engine_->world().loadFileNow(ec ? path : absolute);
    // Messages are renamed only if the absolute path was the one handed over.
    if (error && !ec)
        error = renamed(*error, absolute, path);
    return error;
}

} // namespace app

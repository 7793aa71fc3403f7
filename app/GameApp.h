#pragma once
// The app as a device runs it: the store, the wall clock and the log belong to the device and
// outlive a restart; each run gets a new engine, with every object, scene and singleton made
// afresh, exactly as a new process would.

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace app {

struct AppSettings {
    std::filesystem::path contentRoot = PURSUIT_CONTENT_DIR;
    std::uint64_t seed = 0;
    double fps = 60.0;
    bool android = true; // what the platform counts as, for back-key handling (`platform`)
};

class GameApp {
  public:
    GameApp(AppSettings settings, engine::Prefs prefs, engine::WallClock clock);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Every type of every layer, registered once per process: types do not change at restart.
    static const engine::meta::Registry& registry();

    engine::Engine& engine() { return *engine_; }
    engine::SceneLoader& loader() { return *loader_; }
    engine::Prefs& prefs() { return prefs_; }
    engine::WallClock& clock() { return clock_; }
    engine::Log& log() { return log_; }
    engine::Records& records() { return records_; }
    AppSettings& settings() { return settings_; }
    // Problems with the build table, found at start.
    const std::optional<std::string>& contentError() const { return contentError_; }

    // Ends this run as a quit does (hooks, store committed) and starts a new one.
    void restart();
    // Ends the run for good (the store committed and closed).
    void quit();

    void setSeed(std::uint64_t seed);
    void setFrameRate(double fps);
    // Tells the running app which platform it is on (the back key, the feedback e-mail).
    void applyPlatform();

    // Requests scene `index` and runs the frame that loads it.
    std::optional<std::string> loadScene(int index);
    // Replaces every scene with a scene file (test fixtures), now; a relative path is taken
    // from the current directory, and messages name the file as given.
    std::optional<std::string> loadFile(const std::string& path);
    std::size_t sceneCount() const;
    // Whether this run has loaded scene 0, as a device does at launch.
    bool booted() const { return booted_; }

  private:
    void startRun();

    AppSettings settings_;
    engine::Prefs prefs_;
    engine::WallClock clock_;
    engine::Log log_;
    engine::Records records_;
    std::unique_ptr<engine::SceneLoader> loader_;
    std::vector<std::string> buildTable_;
    std::optional<std::string> contentError_;
    std::unique_ptr<engine::Engine> engine_;
    bool quit_ = false;
    bool booted_ = false;
};

} // namespace app

// The game in a browser tab. The page (web/index.html, web/page.js) passes the address's query
// as the arguments:
//   (none)                     the game, played in real time on the page's canvas: the 3D
//                              view through WebGL 2 with the interface over it (the map on
//                              key M), or where the browser gives no WebGL 2 the map view on
//                              a 2D canvas, said once on the console
//   run=FILE&run=FILE...       those scenario scripts through the same runner as
//                              `pursuit run`, their lines on the console, then
//                              "pursuit-web: exit N"; with prefs=PATH every script runs on
//                              that store, as `pursuit run --prefs PATH` (the player's is
//                              /pursuit/prefs.db, kept in localStorage)
//   play=FILE                  a test's script played on the live game (app/web/PageScript.h),
//                              on a store in memory, or with prefs=PATH on that one
//   bench=CHAPTER.LEVEL        that level played into as the frame benchmark does on the
//                              desktop (bench/bench_gameplay_frame.cpp), then each animation
//                              frame's game frame and drawing timed with performance.now;
//                              after frames=N of them (600 by default) one line
//                              "pursuit-web: bench ..." on the console
// One engine frame per animation frame (requestAnimationFrame), its delta clamped to 0.1 s
// so a stall does not fast-forward the game; a hidden tab stops the frames and lets go of
// every input, as a phone's home button does. The page calls the web_* functions below with
// its keys, mouse and touches, in CSS pixels; they take the window's road onto the touch
// controls' named inputs (one pointer road per finger, so several fingers work at once).

#include "app/GameApp.h"
#include "app/scenario/Runner.h"
#include "app/web/CanvasBackend.h"
#include "app/web/PageScript.h"
#include "app/window/FrameView.h"
#include "app/window/InputMap.h"
#include "app/window/LookHold.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/ui/Layout.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "view/audio/AudioOutput.h"
#ifdef PURSUIT_VIEW3D
#include "app/web/WebGlLoader.h"
#include "app/window/GlBackend.h"
#include "view/FrameScene.h"
#include "view/Renderer.h"
#include "view/SceneExtractor.h"

#include <emscripten/html5.h>
#endif

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::web {
namespace {

using window::InputMap;
using window::Key;
using window::Point;

// The player's store: one localStorage entry, kept across reloads.
constexpr const char* kStore = "/pursuit/prefs.db";
constexpr double kMaxDelta = 0.1;
constexpr float kMinTouchTarget = 44.f;
constexpr float kMinText = 16.f;
constexpr int kLevelScene = 6; // the build index of the scene every level is played in
// A frame's share of the sounds' rendering after the first screen (at least one clip).
constexpr double kSynthesisMsPerFrame = 4.0;

// clang-format off
EM_JS(void, canvasBegin, (), { Module.canvas2d.begin(); });
EM_JS(float, canvasWidth, (), { return Module.canvas2d.width(); });
EM_JS(float, canvasHeight, (), { return Module.canvas2d.height(); });
// The canvas's own pixels (the CSS size times the ratio it is drawn at).
EM_JS(int, canvasPixelsWide, (), { return Module.canvas.width; });
EM_JS(int, canvasPixelsHigh, (), { return Module.canvas.height; });
// The map on a 2D canvas instead of the 3D view, and why, once on the console.
EM_JS(void, canvasUse2d, (const char* why), { Module.canvas2d.use2d(UTF8ToString(why)); });
// The mouse held by the canvas (Pointer Lock) from the next click, or let go now.
EM_JS(void, pageHoldPointer, (int hold), { Module.canvas2d.holdPointer(hold); });
EM_JS(void, pageQuit, (), { Module.canvas2d.quit(); });
// A level began: a phone held upright is asked to turn (levels want it sideways).
EM_JS(void, pageLevelStarted, (), { Module.canvas2d.levelStarted(); });
// Whether the screen has an upright layout (engine/ui/Layout.h): a phone held upright shows
// it as it is; otherwise the page turns the landscape picture.
EM_JS(void, pageShowsUpright, (int upright), { Module.canvas2d.showsUpright(upright); });
// The runner's last line once the page's store has written what the scripts left in it, so
// that a page opened next (a reload, a test's next step) reads it back.
EM_JS(void, pageRunEnded, (int status), {
    window.pursuitStore.idle().then(function() { console.log("pursuit-web: exit " + status); });
});
// clang-format on

std::optional<Key> keyOf(std::string_view code) {
    static const std::map<std::string_view, Key> keys = {
        {"KeyW", Key::W},         {"KeyA", Key::A},
        {"KeyS", Key::S},         {"KeyD", Key::D},
        {"ArrowUp", Key::Up},     {"ArrowDown", Key::Down},
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right},
        {"Space", Key::Space},    {"ShiftLeft", Key::LeftShift},
        {"KeyC", Key::C},         {"KeyR", Key::R},
        {"KeyE", Key::E},         {"KeyP", Key::P},
        {"Escape", Key::Escape},  {"F1", Key::F1},
        {"Equal", Key::Plus},     {"NumpadAdd", Key::Plus},
        {"Minus", Key::Minus},    {"NumpadSubtract", Key::Minus},
        {"KeyM", Key::M},         {"Digit0", Key::Digit0},
        {"Digit1", Key::Digit1},  {"Digit2", Key::Digit2},
        {"Digit3", Key::Digit3},  {"Digit4", Key::Digit4},
        {"Digit5", Key::Digit5},  {"Digit6", Key::Digit6},
        {"Digit7", Key::Digit7},  {"Digit8", Key::Digit8},
        {"Digit9", Key::Digit9},
    };
    const auto it = keys.find(code);
    if (it == keys.end())
        return std::nullopt;
    return it->second;
}

struct FrameTimes {
    double game = 0.0;   // the engine's frame
    double list = 0.0;   // the draw list built from the scene
    double canvas = 0.0; // the 3D view and the list drawn on the canvas (its calls, not the GPU's)
    std::size_t commands = 0;
};

class WebGame {
  public:
    explicit WebGame(engine::Prefs prefs)
        : app_(AppSettings{}, std::move(prefs), engine::WallClock::system()) {
        app_.log().setEcho(&std::cout, engine::LogLevel::Warning);
        if (std::optional<std::string> error = app_.loadScene(0))
            std::cerr << "cannot boot: " << *error << "\n";
        last_ = emscripten_get_now();
        open3d();
    }

    // The visible buttons where they are drawn, in CSS pixels, topmost last: what a person
    // sees to press (the tests find "Play" here and click it as a person would), and whether
    // each is on top where it is drawn.
    std::string buttons() const {
        nlohmann::json out = nlohmann::json::array();
        for (const window::PointerTarget& t : view_.interface().targets())
            if (t.kind == window::TargetKind::Button && t.control)
                out.push_back({{"label", t.label},
                               {"x", t.rect.centre.x},
                               {"y", t.rect.centre.y},
                               {"width", t.rect.size.x},
                               {"height", t.rect.size.y},
                               {"pressable", t.pressable},
                               {"top", onTop(t)}});
        return out.dump();
    }

    // Whether a touch at the target's centre reaches it (no dialog or other control over it).
    bool onTop(const window::PointerTarget& t) const {
        const window::PointerTarget* hit = view_.interface().hitAt(t.rect.centre);
        return hit && hit->control.get() == t.control.get();
    }

    // The texts drawn, with their size in CSS pixels (the tests read the smallest), whether
    // a dialog's backdrop drawn later covers them, and the panel each lies on: the smallest
    // solid image drawn under its anchor since the backdrop before it (a button's face, a
    // dialog's frame), or none over the bare screen.
    std::string texts() const {
        const auto& commands = view_.list().commands();
        const window::WindowSize s = size();
        std::size_t backdrop = 0; // texts before the last backdrop are covered
        for (std::size_t i = 0; i < commands.size(); ++i)
            if (const auto* image = std::get_if<window::DrawImage>(&commands[i]);
                image && isBackdrop(*image, s))
                backdrop = i;
        nlohmann::json out = nlohmann::json::array();
        std::size_t since = 0; // the last backdrop so far
        for (std::size_t i = 0; i < commands.size(); ++i) {
            if (const auto* image = std::get_if<window::DrawImage>(&commands[i]);
                image && isBackdrop(*image, s))
                since = i;
            const auto* t = std::get_if<window::DrawText>(&commands[i]);
            if (!t)
                continue;
            nlohmann::json text = {{"text", t->text},
                                   {"x", t->anchor.x},
                                   {"y", t->anchor.y},
                                   {"size", t->size},
                                   {"align", static_cast<int>(t->align)},
                                   {"covered", i < backdrop}};
            if (const window::DrawImage* panel = panelUnder(t->anchor, since, i, s))
                text["panel"] = {{"x", panel->centre.x},
                                 {"y", panel->centre.y},
                                 {"width", panel->size.x},
                                 {"height", panel->size.y}};
            out.push_back(std::move(text));
        }
        return out.dump();
    }

    // A dim image over the whole screen: a dialog's backdrop.
    static bool isBackdrop(const window::DrawImage& image, window::WindowSize s) {
        return image.size.x >= s.width && image.size.y >= s.height && image.colour.a >= 128;
    }

    const window::DrawImage* panelUnder(window::Point at, std::size_t from, std::size_t before,
                                        window::WindowSize s) const {
        const auto& commands = view_.list().commands();
        const window::DrawImage* best = nullptr;
        for (std::size_t i = from; i < before; ++i) {
            const auto* image = std::get_if<window::DrawImage>(&commands[i]);
            if (!image || image->colour.a < 128 || isBackdrop(*image, s) ||
                std::abs(at.x - image->centre.x) > image->size.x / 2 ||
                std::abs(at.y - image->centre.y) > image->size.y / 2)
                continue;
            if (!best || image->size.x * image->size.y < best->size.x * best->size.y)
                best = image;
        }
        return best;
    }

    // The clips the game's AudioSystem recorded as played, oldest first (the tests line them
    // up with the buffers the browser started).
    std::string playedClips() {
        nlohmann::json out = nlohmann::json::array();
        if (const auto* audio = app_.engine().system<engine::audio::AudioSystem>())
            for (const engine::audio::SoundPlay& play : audio->plays())
                out.push_back(play.clip);
        return out.dump();
    }

    GameApp& app() { return app_; }

    // A phone or tablet (a coarse pointer, no keyboard to count on): controls at least 44
    // CSS pixels (about 9 mm, a thumb's width) and text at least 16, no F1 line.
    void setTouchDevice(bool touch) {
        view_.interface().setMinimums(touch ? kMinTouchTarget : 0.f, touch ? kMinText : 8.f);
        view_.keyHint = !touch;
    }

    // A test's script, played between the frames from now on.
    void play(const std::string& file) {
        script_ = std::make_unique<PageScript>(app_, file, std::cout, std::cerr);
    }

    // The frame's changes on their way to the page's store now (the tab is going away).
    void flush() { app_.prefs().commit(); }

    // One animation frame; how long the game's frame and the drawing took, in ms.
    FrameTimes frame() {
        const double now = emscripten_get_now();
        const double delta = (now - last_) / 1000.0;
        last_ = now;
        engine::Engine& run = app_.engine();
        InputMap& keys = input();
        run.setFrameRate(1.0 / std::clamp(delta, 1e-3, kMaxDelta));
        keys.sync();
        run.frame();
        lastDelta_ = std::clamp(delta, 0.0, kMaxDelta);
        if (audio_)
            audio_->update(run);
        const double played = emscripten_get_now();
        if (run.quitRequested()) {
            app_.quit();
            emscripten_cancel_main_loop();
            pageQuit();
            return {played - now, 0.0, 0.0, 0};
        }
        noticeLevel();
        const double built = draw();
        const double drawn = emscripten_get_now();
        if (script_)
            script_->afterFrame(std::clamp(delta, 0.0, kMaxDelta));
        if (soundsPending_ && framesDrawn_++ > 0)
            soundsPending_ = sound().renderPending(kSynthesisMsPerFrame);
        return {played - now, built - played, drawn - built, view_.list().commands().size()};
    }

    void key(const char* code, bool down) {
        const std::optional<Key> k = keyOf(code);
        if (!k)
            return;
        const window::WindowAction action = input().key(*k, down, view_.interface());
        if (action == window::WindowAction::ToggleHelp)
            view_.showHelp = !view_.showHelp;
        else if (action == window::WindowAction::ZoomIn)
            view_.world().zoomIn();
        else if (action == window::WindowAction::ZoomOut)
            view_.world().zoomOut();
        else if (action == window::WindowAction::ToggleMap && has3d())
            mapView_ = !mapView_;
    }

    void mouseMove(Point at, Point delta) {
        pointer_ = at;
        input().mouseMove(at, delta, view_.interface());
        if (engine::input::InputSystem* system = inputSystem()) // bottom-left origin
            system->setPointerPosition({at.x, size().height - at.y});
    }

    void mouseButton(int button, bool down, Point at) {
        if (button != 0 && button != 2)
            return;
        pointer_ = at;
        input().mouseButton(button == 0 ? window::MouseButton::Left : window::MouseButton::Right,
                            down, at, view_.interface());
        if (button == 0)
            gamePointer(down);
    }

    void wheel(float steps, Point at) { input().wheel(steps, at, view_.interface()); }

    // A finger works the control under it as the mouse's left button would, each finger on
    // its own road; the first finger down is also the game's pointer.
    void touch(int id, int phase, Point at) {
        engine::Engine& run = app_.engine();
        if (phase == 0) {
            auto& finger = fingers_[id];
            finger = Finger{std::make_unique<InputMap>(run), at};
            finger.map->setTouch(true);
            finger.map->mouseMove(at, {0.f, 0.f}, view_.interface());
            finger.map->mouseButton(window::MouseButton::Left, true, at, view_.interface());
            if (fingers_.size() == 1) {
                pointer_ = at;
                mouseMovePointer(at);
                gamePointer(true);
            }
            return;
        }
        const auto it = fingers_.find(id);
        if (it == fingers_.end())
            return;
        Finger& finger = it->second;
        if (phase == 1) {
            finger.map->mouseMove(at, {at.x - finger.at.x, at.y - finger.at.y}, view_.interface());
            finger.at = at;
            if (it == fingers_.begin())
                mouseMovePointer(at);
            return;
        }
        finger.map->mouseButton(window::MouseButton::Left, false, at, view_.interface());
        if (it == fingers_.begin())
            gamePointer(false);
        fingers_.erase(it);
    }

    // Hidden: no frames and nothing held; shown again: the next frame starts from now.
    void visibility(bool hidden) {
        silenced_ = hidden;
        if (audio_)
            audio_->setSilenced(hidden); // a hidden tab is silent
        if (hidden) {
            input().releaseAll();
            for (auto& [id, finger] : fingers_)
                finger.map->releaseAll();
            fingers_.clear();
            emscripten_pause_main_loop();
        } else {
            last_ = emscripten_get_now();
            emscripten_resume_main_loop();
        }
    }

  private:
    // The 3D view on the canvas, or false (said once) and the page draws the map in 2D.
    bool open3d();
    bool has3d() const { return view3d_; }
#ifdef PURSUIT_VIEW3D
    // The renderer and the interface over it on the current context; an error, or empty.
    std::string makeRenderer();
    // A phone takes a backgrounded page's GL away: the game plays on, the view comes back with
    // the context, made afresh (nothing of the old context's survives).
    static EM_BOOL contextLost(int, const void*, void* self);
    static EM_BOOL contextRestored(int, const void*, void* self);
#endif
    // Whether the mouse is held for looking: on foot with a gun, in play, in the 3D view.
    bool wantsPointer();

    // The sound out loud, opened once the first screen is up (nothing can be heard before
    // the first tap; what already sounds then is picked up), its clips rendered a few a
    // frame, one asked for sooner at once.
    view::audio::AudioOutput& sound() {
        if (!audio_) {
            audio_ = std::make_unique<view::audio::AudioOutput>(
                std::string(PURSUIT_CONTENT_DIR) + "/sounds", view::audio::Synthesis::Later);
            audio_->setSilenced(silenced_);
        }
        return *audio_;
    }
    std::unique_ptr<view::audio::AudioOutput> audio_;
    bool soundsPending_ = true;
    bool silenced_ = false;
    struct Finger {
        std::unique_ptr<InputMap> map;
        Point at;
    };

    void noticeLevel() {
        const engine::Scene* scene = app_.engine().world().activeScene();
        const int index = scene ? scene->buildIndex() : -1;
        if (index == scene_)
            return;
        scene_ = index;
        if (index == kLevelScene)
            pageLevelStarted();
    }

    // The keys' map, made again when a restart gave the app a new engine.
    InputMap& input() {
        if (!keys_ || engineOfKeys_ != &app_.engine()) {
            keys_ = std::make_unique<InputMap>(app_.engine());
            engineOfKeys_ = &app_.engine();
            fingers_.clear();
        }
        return *keys_;
    }

    engine::input::InputSystem* inputSystem() {
        return app_.engine().system<engine::input::InputSystem>();
    }

    void mouseMovePointer(Point at) {
        if (engine::input::InputSystem* system = inputSystem())
            system->setPointerPosition({at.x, size().height - at.y});
    }

    void gamePointer(bool down) {
        if (engine::input::InputSystem* system = inputSystem())
            down ? system->pointerDown() : system->pointerUp();
    }

    window::WindowSize size() const {
        return {canvasWidth(), canvasHeight()};
    }

    // Returns when the draw list was built (the rest is the canvas's).
    double draw() {
        const bool upright = engine::ui::showsUpright(app_.engine().world());
        if (upright != upright_) {
            upright_ = upright;
            pageShowsUpright(upright ? 1 : 0);
        }
        canvasBegin(); // sizes the canvas to the viewport
        const window::WindowSize s = size();
        engine::render::Screen::setResolution(static_cast<int>(s.width),
                                              static_cast<int>(s.height));
#ifdef PURSUIT_VIEW3D
        if (has3d())
            return draw3d(s);
#endif
        view_.build(app_.engine().world(), s, pointer_);
        const double built = emscripten_get_now();
        backend_.draw(view_.list());
        return built;
    }

#ifdef PURSUIT_VIEW3D
    // The world through the game's camera in the canvas's pixels, then the interface over it
    // in CSS pixels (the same draw list and hit rectangles as the map's).
    double draw3d(window::WindowSize s) {
        const int w = canvasPixelsWide(), h = canvasPixelsHigh();
        view_.mapView = mapView_;
        if (!glBackend_) { // the context is lost: the targets stay, nothing to draw on
            view_.build(app_.engine().world(), s, pointer_);
            return emscripten_get_now();
        }
        if (!mapView_)
            extractor_.extract(app_.engine().world(), static_cast<float>(lastDelta_), frameScene_);
        lastDelta_ = 0.0;
        view_.build(app_.engine().world(), s, pointer_);
        const double built = emscripten_get_now();
        if (!mapView_) {
            renderer3d_->render(frameScene_, w, h);
            renderer3d_->feedback(frameScene_, w, h);
        }
        renderer3d_->overlay().setFramebuffer(w, h);
        glBackend_->setSize(static_cast<int>(s.width), static_cast<int>(s.height));
        glBackend_->draw(view_.list());
        const bool hold = wantsPointer();
        if (hold != held_) {
            held_ = hold;
            pageHoldPointer(hold ? 1 : 0);
        }
        return built;
    }
#endif

    GameApp app_;
    std::unique_ptr<PageScript> script_;
    std::unique_ptr<InputMap> keys_;
    const engine::Engine* engineOfKeys_ = nullptr;
    std::map<int, Finger> fingers_;
    window::FrameView view_;
    CanvasBackend backend_;
    Point pointer_;
    double last_ = 0.0;
    double lastDelta_ = 0.0; // the last frame's, for the view's animations
    int scene_ = -1;         // the build index of the scene last drawn
    int framesDrawn_ = 0;    // until the sounds are all rendered
    bool mapView_ = false;   // the world from above instead of through the game's camera
    bool upright_ = false;   // the screen has an upright layout, as last told the page
    bool held_ = false;      // the mouse held for looking (wantsPointer) as last told the page
    bool view3d_ = false;    // the canvas is WebGL 2's (lost for a while or not)
#ifdef PURSUIT_VIEW3D
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::unique_ptr<view::Renderer> renderer3d_;
    std::unique_ptr<window::GlBackend> glBackend_;
    view::SceneExtractor extractor_;
    view::FrameScene frameScene_;
#endif
};

// The page's font, as its 2D canvas drew the interface's texts (web/page.js).
[[maybe_unused]] constexpr const char* kPageFont = "'DejaVu Sans', sans-serif";

bool WebGame::open3d() {
#ifdef PURSUIT_VIEW3D
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE; // a phone's fill rate goes to the pixels themselves
    std::string why;
    context_ = emscripten_webgl_create_context("#game", &attributes);
    if (context_ <= 0 ||
        emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS)
        why = "the browser gives no WebGL 2 context";
    if (why.empty())
        why = makeRenderer();
    if (why.empty()) {
        view3d_ = true;
        emscripten_set_webglcontextlost_callback("#game", this, EM_FALSE, &WebGame::contextLost);
        emscripten_set_webglcontextrestored_callback("#game", this, EM_FALSE,
                                                     &WebGame::contextRestored);
        return true;
    }
    if (context_ > 0)
        emscripten_webgl_destroy_context(context_);
    context_ = 0;
    canvasUse2d(("no WebGL 2 (" + why + "); showing the map view").c_str());
#else
    canvasUse2d("no 3D view in this build; showing the map view");
#endif
    return false;
}

#ifdef PURSUIT_VIEW3D
std::string WebGame::makeRenderer() {
    glBackend_.reset();
    renderer3d_ = std::make_unique<view::Renderer>(&webGlProc);
    if (!renderer3d_->ok()) {
        std::string why = renderer3d_->error();
        renderer3d_.reset();
        return why;
    }
    const std::string models = std::string(PURSUIT_CONTENT_DIR) + "/models.json";
    if (const std::string error = renderer3d_->loadModelStyles(models); !error.empty())
        std::cerr << "pursuit-web: " << error << " (the models keep their own looks)\n";
    extractor_.loadShowroom(models); // its faults are the renderer's, told above
    glBackend_ = std::make_unique<window::GlBackend>(renderer3d_->overlay(), kPageFont);
    if (glBackend_->ok())
        return {};
    std::string why = glBackend_->error();
    glBackend_.reset();
    renderer3d_.reset();
    return why;
}

EM_BOOL WebGame::contextLost(int, const void*, void* self) {
    auto& game = *static_cast<WebGame*>(self);
    game.glBackend_.reset(); // their GL objects went with the context
    game.renderer3d_.reset();
    std::cout << "pursuit-web: the WebGL context was lost; the view waits for it" << std::endl;
    return EM_TRUE; // asks the browser to give it back
}

EM_BOOL WebGame::contextRestored(int, const void*, void* self) {
    auto& game = *static_cast<WebGame*>(self);
    emscripten_webgl_make_context_current(game.context_);
    if (const std::string why = game.makeRenderer(); !why.empty())
        std::cerr << "pursuit-web: the 3D view could not be made again: " << why << "\n";
    else
        std::cout << "pursuit-web: the WebGL context is back" << std::endl;
    return EM_TRUE;
}
#endif

bool WebGame::wantsPointer() {
#ifdef PURSUIT_VIEW3D
    if (!has3d() || mapView_ || view_.showHelp)
        return false;
    return playHoldsPointer(app_.engine(), frameScene_.feedback.weaponInHand);
#else
    return false;
#endif
}

WebGame* game = nullptr; // the page's one game, for the event entry points

void frame() {
    game->frame();
}

// The address's query as the page passes it: name, value, name, value...
struct PageArguments {
    std::vector<std::string> scripts;
    std::optional<std::string> prefs;
    std::optional<std::string> bench;
    std::optional<std::string> play;
    int benchFrames = 600;
};

PageArguments pageArguments(int argc, char** argv) {
    PageArguments out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        const std::string_view value = argv[i + 1];
        if (name == "run")
            out.scripts.emplace_back(value);
        else if (name == "prefs")
            out.prefs = std::string(value);
        else if (name == "bench")
            out.bench = std::string(value);
        else if (name == "play")
            out.play = std::string(value);
        else if (name == "frames")
            std::from_chars(value.data(), value.data() + value.size(), out.benchFrames);
    }
    out.benchFrames = std::max(out.benchFrames, 1);
    return out;
}

int runScenarios(const PageArguments& page) {
    scenario::RunOptions options;
    if (page.prefs)
        options.prefsFile = *page.prefs;
    scenario::Runner runner(options);
    const int status = runner.run(page.scripts, std::cout, std::cerr);
    std::cout.flush();
    pageRunEnded(status);
    return status;
}

// The frame benchmark: the level chosen and played into as bench_gameplay_frame does (past
// the objective dialog, three seconds of frames), then every animation frame timed.
class FrameBench {
  public:
    FrameBench(WebGame& game, int chapter, int level, int frames)
        : game_(game), chapter_(chapter), level_(level), frames_(frames) {
        game::GameManager::currentChapter() = chapter;
        game::GameManager& state = game::GameManager::Instance();
        state.CurrentLevel = level;
        state.CurrentCar = 1;
        state.CurrentBike = 1;
        if (std::optional<std::string> error = game.app().loadScene(6))
            std::cerr << "pursuit-web: bench cannot load the level: " << *error << "\n";
        if (game::LevelManager* level = game::LevelManager::Instance())
            level->OK_DIALOG_PRESSED();
        for (int i = 0; i < 180; ++i)
            game.app().engine().frame();
        times_.reserve(static_cast<std::size_t>(frames));
    }

    void frame() {
        const FrameTimes t = game_.frame();
        times_.push_back(t.game + t.list + t.canvas);
        gameSum_ += t.game;
        listSum_ += t.list;
        canvasSum_ += t.canvas;
        commands_ = t.commands;
        if (static_cast<int>(times_.size()) == frames_) {
            report();
            emscripten_cancel_main_loop();
        }
    }

  private:
    void report() {
        std::vector<double> sorted = times_;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (const double t : sorted)
            sum += t;
        const auto n = static_cast<double>(sorted.size());
        const auto at = [&](double q) {
            return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
        };
        std::size_t live = 0;
        game_.app().engine().world().forEachObject([&](engine::GameObject& o) {
            live += o.activeInHierarchy() ? 1 : 0;
            return true;
        });
        char line[320];
        std::snprintf(line, sizeof line,
                      "pursuit-web: bench chapter %d level %d: %d frames, mean %.3f ms (game %.3f, "
                      "draw list %.3f, canvas %.3f), median %.3f ms, p95 %.3f ms, max %.3f ms; "
                      "%zu live objects, %zu draw commands",
                      chapter_, level_, frames_, sum / n, gameSum_ / n, listSum_ / n,
                      canvasSum_ / n, at(0.5), at(0.95), sorted.back(), live, commands_);
        std::cout << line << std::endl;
    }

    WebGame& game_;
    int chapter_;
    int level_;
    int frames_;
    std::vector<double> times_;
    double gameSum_ = 0.0;
    double listSum_ = 0.0;
    double canvasSum_ = 0.0;
    std::size_t commands_ = 0;
};

FrameBench* bench = nullptr;

void benchFrame() {
    bench->frame();
}

// "3.2": chapter index 3, level 2.
std::optional<std::pair<int, int>> chosenLevel(const std::string& text) {
    int chapter = 0;
    int level = 0;
    const char* end = text.data() + text.size();
    const auto [dot, e1] = std::from_chars(text.data(), end, chapter);
    if (e1 != std::errc{} || dot == end || *dot != '.')
        return std::nullopt;
    const auto [last, e2] = std::from_chars(dot + 1, end, level);
    if (e2 != std::errc{} || last != end)
        return std::nullopt;
    return std::make_pair(chapter, level);
}

int runBench(const PageArguments& page) {
    const std::optional<std::pair<int, int>> level = chosenLevel(*page.bench);
    if (!level) {
        std::cerr << "pursuit-web: bench=CHAPTER.LEVEL, e.g. bench=3.2\n";
        return 2;
    }
    static WebGame theGame(engine::Prefs::inMemory());
    game = &theGame;
    static FrameBench theBench(theGame, level->first, level->second, page.benchFrames);
    bench = &theBench;
    emscripten_set_main_loop(benchFrame, 0, false);
    return 0;
}

} // namespace
} // namespace app::web

extern "C" {
EMSCRIPTEN_KEEPALIVE void web_key(const char* code, int down) {
    if (app::web::game)
        app::web::game->key(code, down != 0);
}
EMSCRIPTEN_KEEPALIVE void web_mouse_move(float x, float y, float dx, float dy) {
    if (app::web::game)
        app::web::game->mouseMove({x, y}, {dx, dy});
}
EMSCRIPTEN_KEEPALIVE void web_mouse_button(int button, int down, float x, float y) {
    if (app::web::game)
        app::web::game->mouseButton(button, down != 0, {x, y});
}
EMSCRIPTEN_KEEPALIVE void web_wheel(float steps, float x, float y) {
    if (app::web::game)
        app::web::game->wheel(steps, {x, y});
}
EMSCRIPTEN_KEEPALIVE void web_touch(int id, int phase, float x, float y) {
    if (app::web::game)
        app::web::game->touch(id, phase, {x, y});
}
EMSCRIPTEN_KEEPALIVE void web_visibility(int hidden) {
    if (app::web::game)
        app::web::game->visibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void web_touch_device(int touch) {
    if (app::web::game)
        app::web::game->setTouchDevice(touch != 0);
}
EMSCRIPTEN_KEEPALIVE void web_flush() {
    if (app::web::game)
        app::web::game->flush();
}
// The buttons' JSON (WebGame::buttons), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_buttons() {
    static std::string text;
    text = app::web::game ? app::web::game->buttons() : "[]";
    return text.c_str();
}

// The played clips' JSON (WebGame::playedClips), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_played_clips() {
    static std::string text;
    text = app::web::game ? app::web::game->playedClips() : "[]";
    return text.c_str();
}

// The texts' JSON (WebGame::texts), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_texts() {
    static std::string text;
    text = app::web::game ? app::web::game->texts() : "[]";
    return text.c_str();
}
}

int main(int argc, char** argv) {
    const app::web::PageArguments page = app::web::pageArguments(argc, argv);
    if (!page.scripts.empty())
        return app::web::runScenarios(page);
    if (page.bench)
        return app::web::runBench(page);
    // A test's script plays on a store in memory unless it names one.
    engine::PrefsOpening opened =
        page.play && !page.prefs
            ? engine::PrefsOpening{engine::Prefs::inMemory(), engine::PrefsStatus::Opened, {}}
            : engine::Prefs::open(page.prefs.value_or(app::web::kStore));
    if (!opened.report.empty())
        std::cerr << opened.report << "\n";
    // The game lives as long as the page; the browser's loop calls it back every frame.
    static app::web::WebGame theGame(std::move(opened.prefs));
    app::web::game = &theGame;
    if (page.play)
        theGame.play(*page.play);
    emscripten_set_main_loop(app::web::frame, 0, false);
    return 0;
}

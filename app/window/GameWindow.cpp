/*
 * Runs the game in an SDL window until the player, the engine or a script ends it. Each pass of
 * the loop in run polls SDL events into the input map, steps the engine by the time passed, builds
 * and draws the view, presents it, and then settles whether the pointer is held. A script is fed
 * in at the end of a pass: its clicks and keys become SDL events that the next pass reads like
 * real ones, and its other commands act directly or through the scenario session. The window draws
 * through OpenGL ES when that opens, and otherwise through an SDL renderer that shows the map
 * alone; a non-null context_ tells the two apart throughout.
 */
#include "app/window/GameWindow.h"

#include "app/Cli.h"
#include "app/GameApp.h"
#include "app/scenario/Commands.h"
#include "app/scenario/Runner.h"
#include "app/window/FontFinder.h"
#include "app/window/FrameView.h"
#include "app/window/InputMap.h"
#include "app/window/LookHold.h"
#include "app/window/ScriptNumbers.h"
#include "app/window/ScriptUntil.h"
#include "app/window/SdlBackend.h"
#include "app/window/WorldView.h"
#include "game/level/LevelManager.h"
#ifdef PURSUIT_VIEW3D
#include "app/window/GlBackend.h"
#include "view/FrameScene.h"
#include "view/Renderer.h"
#include "view/SceneExtractor.h"
#endif
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#ifdef PURSUIT_AUDIO
#include "view/audio/AudioOutput.h"
#endif

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace app::window {

namespace {

constexpr double kMaxDelta = 0.1;           // seconds: a stall does not fast-forward the game
constexpr double kFrameInterval = 1.0 / 60; // at most 60 frames a second without vsync

// The key names a script may use. Each code here must also be known to keyOf, or the pushed event
// would be dropped in events.
const std::map<std::string, SDL_Keycode>& scriptKeys() {
    static const std::map<std::string, SDL_Keycode> keys = {
        {"w", SDLK_w},          {"a", SDLK_a},         {"s", SDLK_s},
        {"d", SDLK_d},          {"up", SDLK_UP},       {"down", SDLK_DOWN},
        {"left", SDLK_LEFT},    {"right", SDLK_RIGHT}, {"space", SDLK_SPACE},
        {"shift", SDLK_LSHIFT}, {"c", SDLK_c},         {"r", SDLK_r},
        {"e", SDLK_e},          {"p", SDLK_p},         {"escape", SDLK_ESCAPE},
        {"f1", SDLK_F1},        {"f12", SDLK_F12},     {"plus", SDLK_PLUS},
        {"minus", SDLK_MINUS},  {"0", SDLK_0},         {"1", SDLK_1},
        {"2", SDLK_2},          {"3", SDLK_3},         {"4", SDLK_4},
        {"5", SDLK_5},          {"6", SDLK_6},         {"7", SDLK_7},
        {"8", SDLK_8},          {"9", SDLK_9},         {"m", SDLK_m},
    };
    return keys;
}

// Several codes may stand for one key: plus, equals and the keypad's plus all give Key::Plus, so
// zooming in needs no shift. An unlisted code gives nullopt, and events then ignores the key.
std::optional<Key> keyOf(SDL_Keycode code) {
    static const std::map<SDL_Keycode, Key> keys = {
        {SDLK_w, Key::W},           {SDLK_a, Key::A},
        {SDLK_s, Key::S},           {SDLK_d, Key::D},
        {SDLK_UP, Key::Up},         {SDLK_DOWN, Key::Down},
        {SDLK_LEFT, Key::Left},     {SDLK_RIGHT, Key::Right},
        {SDLK_SPACE, Key::Space},   {SDLK_LSHIFT, Key::LeftShift},
        {SDLK_c, Key::C},           {SDLK_r, Key::R},
        {SDLK_e, Key::E},           {SDLK_p, Key::P},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},       {SDLK_PLUS, Key::Plus},
        {SDLK_EQUALS, Key::Plus},   {SDLK_KP_PLUS, Key::Plus},
        {SDLK_MINUS, Key::Minus},   {SDLK_KP_MINUS, Key::Minus},
        {SDLK_0, Key::Digit0},      {SDLK_1, Key::Digit1},
        {SDLK_2, Key::Digit2},      {SDLK_3, Key::Digit3},
        {SDLK_4, Key::Digit4},      {SDLK_5, Key::Digit5},
        {SDLK_6, Key::Digit6},      {SDLK_7, Key::Digit7},
        {SDLK_8, Key::Digit8},      {SDLK_9, Key::Digit9},
        {SDLK_m, Key::M},
    };
    const auto it = keys.find(code);
    return it == keys.end() ? std::nullopt : std::optional<Key>(it->second);
}

// Axes outside these six give nullopt, and events drops their motion.
std::optional<PadAxis> padAxisOf(std::uint8_t axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        return PadAxis::LeftTrigger;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        return PadAxis::RightTrigger;
    default:
        return std::nullopt;
    }
}

// Whitespace-separated words, a double-quoted word kept whole.
std::vector<std::string> words(const std::string& line) {
    // For example, click "Play again" gives two words, click and Play again, the second without
    // its quotes.
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    // The skip over blanks comes first so that the end test sees trailing ones. Without that test
    // a line ending in a space would add its last word twice, as a failed read leaves w as it was.
    while (in >> std::ws && !in.eof()) {
        if (in.peek() == '"') {
            in.get();
            // Reads to the closing quote, or to the end of the line when there is none; two quotes
            // together give an empty word.
            std::getline(in, w, '"');
        } else {
            in >> w;
        }
        out.push_back(w);
    }
    return out;
}

// Owns the SDL objects and the script's state for one run; the app and the two streams are
// references and must outlive it.
class Window {
  public:
    // Members are set up in the order of their declaration, so commands_ has to stay declared
    // before session_, which is given the table.
    Window(GameApp& app, const WindowOptions& options, std::ostream& out, std::ostream& err)
        : app_(app), options_(options), out_(out), err_(err),
          commands_(scenario::standardCommands()), session_(app, commands_, out),
          input_(app.engine()) {}
    ~Window();

    int run();

  private:
    bool open();
    // The 3D view: a GL ES 3.0 context on the window, or false (the reason said in one line)
    // and the window stays as it was, for the map view.
    bool open3d();
    void present();
    // Whether the pointer is held for looking: on foot with a gun, in play, in the 3D view.
    bool wantsCapture() const;
    // False in a build without the 3D view, and also when open3d failed at run time.
    bool has3d() const {
#ifdef PURSUIT_VIEW3D
        return context_ != nullptr;
#else
        return false;
#endif
    }
    void updateCapture();
    bool loadScript();
    void events();
    void frame(double delta);
    void draw();
    Point pointer() const;
    WindowSize size() const;
    bool screenshot(const std::string& path);
    // One script line; false on a failure (reported).
    bool scriptLine(const std::string& line);
    // An `until` line: its condition, as an expect, and the time it may still take.
    bool startUntil(const std::string& line);
    // Whether the script still waits for its `until` condition; false once it holds (or
    // has failed at its limit, reported).
    bool stillWaiting(double delta);
    // The event joins SDL's queue as a copy and is handled the next time events polls.
    void push(SDL_Event e) {
        SDL_PushEvent(&e);
    }
    void pushKey(const std::string& name, bool down);
    void pushClick(Point at);
    void padButton(std::uint8_t button, bool down);

    GameApp& app_;
    WindowOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    scenario::CommandTable commands_;
    scenario::Session session_;
    InputMap input_;
    FrameView view_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    // The first controller reported; later ones are ignored while this is set.
    SDL_GameController* controller_ = nullptr;
    float dpadX_ = 0.f, dpadY_ = 0.f; // the controller's pad, as its two axes
    std::unique_ptr<SdlBackend> backend_;
#ifdef PURSUIT_AUDIO
    std::unique_ptr<view::audio::AudioOutput> audio_; // the sounds out loud
#endif
#ifdef PURSUIT_VIEW3D
    // Non-null only while the 3D view is in use; renderer_ and backend_ then stay null, so code
    // for either way of drawing tests this first.
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<view::Renderer> renderer3d_;
    std::unique_ptr<GlBackend> glBackend_;
    view::SceneExtractor extractor_;
    view::FrameScene scene_;
#endif
    std::string font_;
    bool mapView_ = false; // the world from above instead of through the game's camera
    // The mode last given to SDL, which updateCapture compares with the wanted one.
    bool captured_ = false;
    bool scriptHolds_ = false; // the script's `pointer hold`
    bool focused_ = true;
    // Carries the step's length from frame to draw, already clamped, for the 3D scene's own
    // motion.
    double lastDelta_ = 0.0;
    bool running_ = true;
    // The script: its lines, the next one, and the frames or time it is still waiting for.
    std::vector<std::string> script_;
    // Moved on before the line is run, so in a message it is the line's number counted from 1.
    std::size_t nextLine_ = 0;
    // Both this and waitSeconds_ must have run down to zero, and no until condition be pending,
    // before the next line runs.
    int waitFrames_ = 0;
    double waitSeconds_ = 0.0;
    std::vector<SDL_Event> nextFrameEvents_; // a click's release, a key tap's release
    ScriptUntil until_;                      // the condition being waited for, if any
    // What run returns; a failing script line or until condition turns it into exitFailed.
    int status_ = exitOk;
};

// Also cleans up after an open that stopped halfway, hence the null tests.
Window::~Window() {
    // Reset by hand, since members are destroyed only after this body, when the renderer and the
    // context they draw with would already be gone. For the same reason the GL backend goes before
    // the 3D renderer whose overlay it was given, and both before the context.
    backend_.reset();
#ifdef PURSUIT_VIEW3D
    glBackend_.reset();
    renderer3d_.reset();
    if (context_)
        SDL_GL_DeleteContext(context_);
#endif
    if (controller_)
        SDL_GameControllerClose(controller_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    IMG_Quit();
    SDL_Quit();
}

// On false the reason has been written to err_ and the destructor frees whatever was made. The
// font is looked for first, so a missing one is told before SDL starts.
bool Window::open() {
    const std::optional<std::string> font = findFont();
    if (!font) {
        err_ << noFontMessage() << "\n";
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        err_ << "pursuit window: no display (" << SDL_GetError()
             << "); play at the console with `pursuit play`\n";
        return false;
    }
    // SDL falls back to drivers that show nothing; only a driver asked for by name may.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        err_ << "pursuit window: no display (neither X11 nor Wayland answered); play at the "
                "console with `pursuit play`\n";
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    font_ = *font;
#ifdef PURSUIT_AUDIO
    audio_ = std::make_unique<view::audio::AudioOutput>(app_.settings().contentRoot / "sounds");
#endif
    // The 3D view is tried first. When it fails it has destroyed its window and set window_ back
    // to null, so the code below starts afresh with a plain window.
    if (open3d())
        return true;
    window_ = SDL_CreateWindow("Pursuit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.width, options_.height, SDL_WINDOW_RESIZABLE);
    if (window_)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) // no accelerated renderer (a virtual display): draw in software
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    // Catches both failures, as a missing window leaves the renderer null too.
    if (!renderer_) {
        err_ << "pursuit window: cannot open a window: " << SDL_GetError() << "\n";
        return false;
    }
    backend_ = std::make_unique<SdlBackend>(renderer_, *font);
    if (!backend_->ok()) {
        err_ << "pursuit window: " << backend_->error() << "\n";
        return false;
    }
    return true;
}

bool Window::open3d() {
#ifdef PURSUIT_VIEW3D
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    std::string why;
    window_ =
        SDL_CreateWindow("Pursuit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                         options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
    if (window_)
        context_ = SDL_GL_CreateContext(window_);
    // From here on an empty why means that all has gone well so far; the first failure fills it
    // and leads to the clean-up below.
    if (!context_) {
        why = SDL_GetError();
    } else {
        SDL_GL_SetSwapInterval(1);
        // Needs the new context, which SDL_GL_CreateContext has made current, because the renderer
        // looks up its GL functions through SDL's loader.
        renderer3d_ = std::make_unique<view::Renderer>(
            reinterpret_cast<view::gl::ProcLoader>(&SDL_GL_GetProcAddress));
        if (!renderer3d_->ok())
            why = renderer3d_->error();
    }
    if (why.empty()) {
        const std::string models = (app_.settings().contentRoot / "models.json").string();
        // A fault in the model styles is told but does not give up the 3D view.
        if (const std::string error = renderer3d_->loadModelStyles(models); !error.empty())
            err_ << "pursuit window: " << error << " (the models keep their own looks)\n";
        extractor_.loadShowroom(models); // its faults are the renderer's, told above
        glBackend_ = std::make_unique<GlBackend>(renderer3d_->overlay(), font_);
        if (glBackend_->ok())
            return true;
        why = glBackend_->error();
    }
    // Undoes everything in reverse order and leaves the pointers null, as open and has3d rely on
    // that to go on with the map view.
    glBackend_.reset();
    renderer3d_.reset();
    if (context_)
        SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    err_ << "pursuit window: no OpenGL ES 3.0 (" << why << "); showing the map view\n";
#endif
    return false;
}

// No script path counts as success with no lines; run then leaves the window to the player instead
// of closing it when the lines run out.
bool Window::loadScript() {
    if (options_.script.empty())
        return true;
    std::ifstream in(options_.script);
    if (!in) {
        err_ << "pursuit window: cannot read the script " << options_.script << "\n";
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        script_.push_back(line);
    return true;
}

// The size in pixels of what is drawn to, asked for anew each time so that a resized window is
// picked up. The option sizes serve only until there is a context or a renderer to ask.
WindowSize Window::size() const {
    int w = options_.width, h = options_.height;
#ifdef PURSUIT_VIEW3D
    if (context_) {
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return {static_cast<float>(w), static_cast<float>(h)};
    }
#endif
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Point Window::pointer() const {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return {static_cast<float>(x), static_cast<float>(y)};
}

void Window::events() {
    SDL_Event e;
    const InterfaceView& ui = view_.interface();
    // May be null, so each use below tests it.
    engine::input::InputSystem* system = app_.engine().system<engine::input::InputSystem>();
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A key let go while another window has the focus sends no event here and would
                // otherwise stay held in the game.
                input_.releaseAll();
                focused_ = false;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focused_ = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Without this a held M or F1 would flip its view again with each repeat the system
            // sends.
            if (e.key.repeat)
                break;
            const std::optional<Key> key = keyOf(e.key.keysym.sym);
            if (!key)
                break;
            // The input map sees each known key first and answers with what, if anything, the
            // window itself should do about it.
            const WindowAction action = input_.key(*key, e.type == SDL_KEYDOWN, ui);
            if (action == WindowAction::ToggleHelp)
                view_.showHelp = !view_.showHelp;
            else if (action == WindowAction::ZoomIn)
                view_.world().zoomIn();
            else if (action == WindowAction::ZoomOut)
                view_.world().zoomOut();
            else if (action == WindowAction::ToggleMap)
                mapView_ = !mapView_;
            else if (action == WindowAction::Screenshot)
                screenshot("pursuit-" + std::to_string(SDL_GetTicks()) + ".png");
            break;
        }
        case SDL_MOUSEMOTION: {
            // A held pointer looks from the crosshair: it has no place of its own.
            const Point at =
                captured_ ? Point{size().width / 2, size().height / 2}
                          : Point{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
            input_.mouseMove(
                at, {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)}, ui);
            // In a window 720 high a pointer at y 100 reaches the engine as 620.
            if (system) // the game's own pointer, bottom-left origin
                system->setPointerPosition({at.x, size().height - at.y});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // As with motion, a press while the pointer is held counts at the window's centre,
            // where the crosshair is.
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const Point at =
                captured_ ? Point{size().width / 2, size().height / 2}
                          : Point{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
            if (e.button.button == SDL_BUTTON_LEFT) {
                input_.mouseButton(MouseButton::Left, down, at, ui);
                if (system)
                    down ? system->pointerDown() : system->pointerUp();
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                input_.mouseButton(MouseButton::Right, down, at, ui);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL also sends this event for controllers plugged in before the start, so no
            // separate search is needed. In it, which is a device index, the number
            // SDL_GameControllerOpen takes.
            if (!controller_)
                controller_ = SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis values run from -32768 to 32767, so a full push right gives exactly 1 and
            // a full push left a hair beyond -1.
            if (const std::optional<PadAxis> axis = padAxisOf(e.caxis.axis))
                input_.padAxis(*axis, static_cast<float>(e.caxis.value) / 32767.f);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL:
            input_.wheel(static_cast<float>(e.wheel.y), pointer(), ui);
            break;
        default:
            break;
        }
    }
}

void Window::frame(double delta) {
    engine::Engine& run = app_.engine();
    // The engine is told a rate, not a time. The clamp keeps it between 10 and 1000 frames a
    // second: a stall of 0.5 s counts as 0.1 s, and a first pass of almost no length cannot divide
    // by zero.
    run.setFrameRate(1.0 / std::clamp(delta, 1e-3, kMaxDelta));
    lastDelta_ = std::clamp(delta, 0.0, kMaxDelta);
    // After this pass's events and before the engine's step, so that the step works with the input
    // just read.
    input_.sync();
    run.frame();
#ifdef PURSUIT_AUDIO
    if (audio_)
        audio_->update(run);
#endif
    if (run.quitRequested())
        running_ = false;
}

void Window::draw() {
    const WindowSize s = size();
    // Set on every draw, so the engine learns of a new window size by its next step.
    engine::render::Screen::setResolution(static_cast<int>(s.width), static_cast<int>(s.height));
#ifdef PURSUIT_VIEW3D
    if (context_) {
        const int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
        view_.mapView = mapView_;
        // The map covers the whole window, so the 3D scene is neither extracted nor rendered under
        // it. Otherwise extract fills scene_, which render and feedback then both read.
        if (!mapView_) {
            extractor_.extract(app_.engine().world(), static_cast<float>(lastDelta_), scene_);
            renderer3d_->render(scene_, w, h);
            renderer3d_->feedback(scene_, w, h);
        }
        lastDelta_ = 0.0; // a screenshot's redraw moves nothing on
        // Built after the 3D render and drawn over it, as the list then holds the minimap, the
        // canvases and the window's own overlays.
        view_.build(app_.engine().world(), s, pointer());
        glBackend_->setSize(w, h);
        glBackend_->draw(view_.list());
        return;
    }
#endif
    // Without a context view_.mapView keeps its default of true, so the map is drawn whatever
    // mapView_ says.
    view_.build(app_.engine().world(), s, pointer());
    backend_->draw(view_.list()); // its first rectangle, the ground, covers the window
}

// Kept apart from draw so that a script's screenshot can draw again without showing an extra
// frame.
void Window::present() {
#ifdef PURSUIT_VIEW3D
    if (context_) {
        SDL_GL_SwapWindow(window_);
        return;
    }
#endif
    SDL_RenderPresent(renderer_);
}

bool Window::wantsCapture() const {
#ifdef PURSUIT_VIEW3D
    // A script holds the pointer only when it asks to (its clicks carry their own places).
    if (!context_ || mapView_ || !focused_ || view_.showHelp ||
        (!options_.script.empty() && !scriptHolds_))
        return false;
    // The weapon in hand comes from scene_, which the last 3D draw filled; run therefore calls
    // updateCapture after draw.
    return playHoldsPointer(app_.engine(), scene_.feedback.weaponInHand);
#else
    return false;
#endif
}

// Held while playing on foot, let go over menus, dialogs and the pause, so the pointer is
// there to click them.
void Window::updateCapture() {
    const bool want = wantsCapture();
    // Only a change goes on to SDL, or the warp below would pull a free pointer back to the centre
    // on every pass.
    if (want == captured_)
        return;
    captured_ = want;
    // In relative mode SDL hides the cursor and reports motion as differences without stopping at
    // the window's edge, which looking around needs.
    SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
    if (!want && window_) // back where the player will look for it
        SDL_WarpMouseInWindow(window_, static_cast<int>(size().width / 2),
                              static_cast<int>(size().height / 2));
}

// Writes the PNG and, beside it, a text file that says what was on screen, so that pictures can be
// checked without reading pixels. False means no complete picture was saved, and the reason has
// been told.
bool Window::screenshot(const std::string& path) {
    const WindowSize s = size();
    const int w = static_cast<int>(s.width), h = static_cast<int>(s.height);
    // RGBA32 means the bytes lie as r, g, b, a on every platform, matching both ways of reading
    // below.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool read = false;
#ifdef PURSUIT_VIEW3D
    if (context_ && shot) {
        std::vector<std::uint8_t> rgba;
        renderer3d_->readPixels(w, h, rgba);
        // Row by row, as the surface's rows may be padded beyond w * 4 bytes. Nothing is flipped
        // here, so readPixels has to give the top row first.
        for (int y = 0; y < h; ++y)
            std::copy_n(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                        static_cast<std::size_t>(w) * 4,
                        static_cast<std::uint8_t*>(shot->pixels) + y * shot->pitch);
        read = true;
    }
#endif
    if (!read && shot)
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                    shot->pitch) == 0;
    // Stops at the first step that failed, so a null surface is never saved.
    bool ok = shot && read && IMG_SavePNG(shot, path.c_str()) == 0;
    if (shot)
        SDL_FreeSurface(shot);
    if (!ok) {
        err_ << "pursuit window: screenshot " << path << " failed: " << SDL_GetError() << "\n";
        return false;
    }
    // The name is added to, not replaced: shot.png gets shot.png.txt.
    std::ofstream notes(path + ".txt");
    notes << "window " << w << " " << h << "\n";
    // Without the 3D view this says map even when mapView_ is false, as the map is what draw shows
    // then.
    notes << "view " << (mapView_ || !has3d() ? "map" : "3d") << "\n";
    notes << "pointer " << (captured_ ? "held" : "free") << "\n";
    if (const engine::Scene* scene = app_.engine().world().activeScene())
        notes << "scene " << scene->buildIndex() << " \"" << scene->name() << "\"\n";
    // Places are written as centre x, centre y, width, height in window pixels, so a script can
    // pass the first two to click. Other kinds of target are left out.
    for (const PointerTarget& t : view_.interface().targets())
        if (t.kind == TargetKind::Button)
            notes << "button \"" << t.label << "\" " << t.rect.centre.x << " " << t.rect.centre.y
                  << " " << t.rect.size.x << " " << t.rect.size.y << " "
                  << (t.pressable ? "pressable" : "locked") << "\n";
        else if (t.kind == TargetKind::TouchJoystick || t.kind == TargetKind::TouchButton)
            notes << "control \"" << t.label << "\" " << t.rect.centre.x << " " << t.rect.centre.y
                  << " " << t.rect.size.x << " " << t.rect.size.y << "\n";
    // Null when the view follows nothing. Only x and z are noted, the ground plane seen from
    // above.
    if (const engine::GameObject* f = view_.world().followed()) {
        const engine::Vec3 p = f->transform().position();
        notes << "followed \"" << f->name() << "\" " << p.x << " " << p.z << "\n";
    }
    out_ << "screenshot " << path << "\n";
    return true;
}

// The pad is read as the two "Xbox Dpad" axes; face buttons stand for their keys.
void Window::padButton(std::uint8_t button, bool down) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        // Left is -1 and right 1; letting go of either puts the axis back to 0. Up and down work
        // the same way, with up as -1.
        dpadX_ = down ? (button == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? -1.f : 1.f) : 0.f;
        input_.padAxis(PadAxis::DpadX, dpadX_);
        return;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        dpadY_ = down ? (button == SDL_CONTROLLER_BUTTON_DPAD_UP ? -1.f : 1.f) : 0.f;
        input_.padAxis(PadAxis::DpadY, dpadY_);
        return;
    case SDL_CONTROLLER_BUTTON_A:
        // Goes through the same call as the keyboard, so the button acts on menus and in play just
        // as its key does.
        input_.key(Key::Space, down, view_.interface());
        return;
    case SDL_CONTROLLER_BUTTON_X:
        input_.key(Key::R, down, view_.interface());
        return;
    case SDL_CONTROLLER_BUTTON_Y:
        input_.key(Key::E, down, view_.interface());
        return;
    case SDL_CONTROLLER_BUTTON_START:
        input_.key(Key::P, down, view_.interface());
        return;
    case SDL_CONTROLLER_BUTTON_BACK:
        input_.key(Key::Escape, down, view_.interface());
        return;
    default:
        return;
    }
}

// The name must be one of scriptKeys, as at throws for any other; scriptLine checks it before
// calling.
void Window::pushKey(const std::string& name, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = scriptKeys().at(name);
    e.key.windowID = SDL_GetWindowID(window_);
    push(e);
}

// The button events carry the place; the pointer is not moved there, as a warp would also
// read as a look.
void Window::pushClick(Point at) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    e.button.windowID = SDL_GetWindowID(window_);
    push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    // The release waits until the next pass has read the press and stepped the engine. Sent
    // together, both would be handled before a single step, and the game might not notice the
    // click.
    nextFrameEvents_.push_back(e);
}

// Runs one line and returns true at once even when it starts a wait; the wait itself is counted
// down in run. A line that is blank or all comment succeeds and does nothing.
bool Window::scriptLine(const std::string& raw) {
    // A # starts a comment even between quotes, as the cut comes before the words are split.
    // Without one, find gives npos and the whole line is kept.
    const std::string line = raw.substr(0, raw.find('#'));
    const std::vector<std::string> w = words(line);
    auto fail = [&](const std::string& why) {
        err_ << options_.script << ":" << nextLine_ << ": " << why << "\n";
        status_ = exitFailed;
        return false;
    };
    if (w.empty())
        return true;
    if (w[0] == "wait" && w.size() == 2) {
        std::string why;
        const std::optional<double> t = scriptWait(w[1], &why);
        if (!t)
            return fail(why);
        // Set, not added to: run takes time off it on every pass, so by now it is usually below
        // zero.
        waitSeconds_ = *t;
        return true;
    }
    if (w[0] == "frames" && w.size() == 2) {
        std::string why;
        const std::optional<int> n = scriptFrames(w[1], &why);
        if (!n)
            return fail(why);
        waitFrames_ = *n;
        return true;
    }
    if (w[0] == "click" && w.size() == 2) {
        // Looks among the buttons of the last frame drawn, so one that has just appeared in the
        // game needs a frame before it can be clicked.
        const PointerTarget* t = view_.interface().buttonLabelled(w[1]);
        if (!t)
            return fail("no button \"" + w[1] + "\" on screen");
        pushClick(t->rect.centre);
        // One pass reads the press and the next the release, so the following line runs when the
        // click is complete.
        waitFrames_ = 2;
        return true;
    }
    if (w[0] == "click" && w.size() == 3) {
        std::string why;
        const std::optional<ScriptPoint> p = scriptPoint(w[1], w[2], &why);
        if (!p)
            return fail(why);
        pushClick({p->x, p->y});
        waitFrames_ = 2;
        return true;
    }
    if (w[0] == "key" && (w.size() == 2 || w.size() == 3)) {
        // The name is the last word in both forms, key NAME and key down NAME.
        const std::string& name = w.back();
        if (!scriptKeys().count(name))
            return fail("unknown key \"" + name + "\"");
        if (w.size() == 3 && w[1] != "down" && w[1] != "up")
            return fail("key down NAME, key up NAME or key NAME");
        pushKey(name, w.size() == 2 || w[1] == "down");
        if (w.size() == 2) {
            SDL_Event up{};
            up.type = SDL_KEYUP;
            up.key.state = SDL_RELEASED;
            up.key.keysym.sym = scriptKeys().at(name);
            up.key.windowID = SDL_GetWindowID(window_);
            // A tap holds the key for one engine step. The release is queued in the next pass
            // before the script goes on, so it comes ahead of any event the following line pushes.
            nextFrameEvents_.push_back(up);
        }
        waitFrames_ = 1;
        return true;
    }
    if (w[0] == "mouse" && w.size() == 4 && w[1] == "move") {
        // The event keeps the pointer's present place and takes only the relative motion from the
        // script, which is what looking around uses.
        const Point at = pointer();
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = std::atoi(w[2].c_str());
        e.motion.yrel = std::atoi(w[3].c_str());
        e.motion.x = static_cast<int>(at.x);
        e.motion.y = static_cast<int>(at.y);
        e.motion.windowID = SDL_GetWindowID(window_);
        push(e);
        waitFrames_ = 1;
        return true;
    }
    if (w[0] == "until")
        return startUntil(line);
    if (w[0] == "pointer" && w.size() == 2 && w[1] == "hold") {
        // Nothing sets this back, so it lasts for the rest of the run; wantsCapture still lets go
        // over the map and the help.
        scriptHolds_ = true;
        return true;
    }
    if (w[0] == "view" && w.size() == 2 && (w[1] == "map" || w[1] == "3d")) {
        mapView_ = w[1] == "map";
        return true;
    }
    if (w[0] == "screenshot" && w.size() == 2) {
        draw(); // what is on screen now, after the last frame
        return screenshot(w[1]) || fail("screenshot failed");
    }
    // Anything else is a scenario command, run between frames.
    const scenario::Runner runner(scenario::RunOptions{std::nullopt, app_.settings().contentRoot});
    // The line goes through the scenario parser under the script's name, and a fault found there
    // stops it before any command has run.
    const scenario::Script s = runner.prepare(line, options_.script);
    if (!s.errors.empty())
        return fail(s.errors.front());
    // Stops at the first command that fails; those before it have already taken effect.
    for (const scenario::Command& c : s.commands)
        if (scenario::Outcome o = session_.run(c); !o.ok)
            return fail(line + ": " + o.detail);
    return true;
}

// Only starts the condition; stillWaiting checks it from the next pass on.
bool Window::startUntil(const std::string& line) {
    const scenario::Runner runner(scenario::RunOptions{std::nullopt, app_.settings().contentRoot});
    std::string error;
    if (until_.start(line, runner, options_.script, error))
        return true;
    err_ << options_.script << ":" << nextLine_ << ": " << error << "\n";
    status_ = exitFailed;
    return false;
}

bool Window::stillWaiting(double delta) {
    std::string failure;
    // Given the pass's real time, not the clamped one, so a stall counts in full towards the
    // limit.
    const bool waiting = until_.step(session_, delta, failure);
    // A condition that fails ends the whole run, not just this line, with a failing status.
    if (!failure.empty()) {
        err_ << options_.script << ":" << nextLine_ << ": " << failure << "\n";
        status_ = exitFailed;
        running_ = false;
    }
    return waiting;
}

int Window::run() {
    // The script is read first, so a wrong path fails before any window opens.
    if (!loadScript() || !open())
        return exitFailed;
    // The script's leading set-up lines (a stored value, the seed, the clock) come before
    // the app boots, as they would on a device that had been played on.
    static const std::vector<std::string> setUp = {"pref", "seed", "clock", "platform"};
    while (nextLine_ < script_.size()) {
        const std::vector<std::string> w =
            words(script_[nextLine_].substr(0, script_[nextLine_].find('#')));
        // Blank and comment lines are passed over; the first other line that is not set-up ends
        // this part and is left for the main loop. With seed 7, an empty line and click Play, the
        // first two are used up here and nextLine_ stops at 2.
        if (!w.empty() && std::find(setUp.begin(), setUp.end(), w[0]) == setUp.end())
            break;
        // A failing set-up line ends the run before the game boots; scriptLine has already put the
        // failure in status_.
        if (!scriptLine(script_[nextLine_++]))
            return status_;
    }
    if (std::optional<std::string> error = app_.loadScene(0))
        err_ << "cannot boot: " << *error << "\n";
    using Clock = std::chrono::steady_clock;
    // Taken after the first scene has loaded, so the loading time does not count in the first
    // step.
    Clock::time_point last = Clock::now();
    while (running_) {
        const Clock::time_point now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        last = now;
        events();
        // A closed window skips the engine's step and the drawing.
        if (!running_)
            break;
        frame(delta);
        draw();
        present();
        updateCapture();
        // These were stored by the script at the end of the last pass, whose presses this pass has
        // just played. Sending them before the script runs again keeps a new line's releases back
        // for another pass.
        for (SDL_Event& e : nextFrameEvents_)
            push(e);
        nextFrameEvents_.clear();
        if (!options_.script.empty()) {
            waitSeconds_ -= delta;
            // The pass that ran the line is not counted, as this comes before the script's turn:
            // frames 1 lets one more full pass go by.
            if (waitFrames_ > 0)
                --waitFrames_;
            const bool waiting = stillWaiting(delta);
            // Asked again before each line, as the line just run may have started a wait or an
            // until of its own.
            auto ready = [&] { return waitFrames_ <= 0 && waitSeconds_ <= 0 && !until_.waiting(); };
            // Lines that start no wait run one after another within the same pass, with no frame
            // between them.
            while (running_ && !waiting && ready() && nextLine_ < script_.size())
                if (!scriptLine(script_[nextLine_++]))
                    running_ = false;
            // The window closes by itself once the last line and its wait are done, so a script
            // ending in wait 2 keeps it open for two more seconds.
            if (ready() && nextLine_ >= script_.size())
                running_ = false;
        }
        // Without vsync (a virtual display) the loop keeps to 60 frames a second itself.
        const double spent = std::chrono::duration<double>(Clock::now() - now).count();
        // A pass that took 4 ms leaves 12.67 ms, cut to a delay of 12. With vsync the presenting
        // has normally used up the time already.
        if (spent < kFrameInterval)
            SDL_Delay(static_cast<Uint32>((kFrameInterval - spent) * 1000.0));
    }
    return status_;
}

} // namespace

// The app is quit while the window still exists; the window's destructor then closes SDL on the
// way out. The status is the script's result, or exitFailed when the script could not be read or
// no window opened.
int runWindow(GameApp& app, const WindowOptions& options, std::ostream& out, std::ostream& err) {
    Window window(app, options, out, err);
    const int status = window.run();
    app.quit();
    return status;
}

} // namespace app::window

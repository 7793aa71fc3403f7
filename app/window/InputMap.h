#pragma once
// Keyboard and mouse onto the touch controls' named inputs, the same road a phone's touches
// take: the window never calls the game's movement or shooting operations. On foot the
// movement keys hold "Forward", "Left", "Back", "Right"; at the wheel or on the bike they
// give the "Throttle" and "Steering" axes. The mouse looks ("Mouse X", "Mouse Y"), a click
// on an interface control works it (a button is clicked exactly as `press` does), a click
// elsewhere holds "Fire" (a finger's touch there only looks), the right button "Zoom". E presses
// the visible mode button, P the visible pause or resume button, Escape is the device back key.
// Backend-free: the SDL window (or a test) translates its events into these calls.

#include "app/window/DrawList.h"
#include "app/window/InterfaceView.h"
#include "engine/EngineFwd.h"

#include <set>
#include <string>
#include <vector>

namespace app::window {

enum class Key {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    LeftShift,
    C,
    R,
    E,
    P,
    Escape,
    F1,
    F12,
    Plus,
    Minus,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    M
};
enum class MouseButton { Left, Right };
// A game controller's sticks (up is negative, as SDL reads them), triggers and pad, -1..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, DpadX, DpadY };

// What a key asks of the window itself.
enum class WindowAction { None, ToggleHelp, Screenshot, ZoomIn, ZoomOut, ToggleMap };

class InputMap {
  public:
    explicit InputMap(engine::Engine& run) : run_(&run) {}

    // A finger rather than the mouse: a touch on the look pad (or on no control) drags the
    // view and never fires; only the Fire button fires.
    void setTouch(bool touch) { touch_ = touch; }

    WindowAction key(Key key, bool down, const InterfaceView& view);
    // Looks, except over an interface control (reaching for a button does not turn you), or
    // drags the control the left button holds.
    void mouseMove(Point to, Point delta, const InterfaceView& view);
    void mouseButton(MouseButton button, bool down, Point at, const InterfaceView& view);
    void wheel(float steps, Point at, const InterfaceView& view);
    // A controller fills the inputs named for it ("Xbox R Trigger", "Xbox Dpad X", ...) and
    // the two sticks; at the wheel the left stick steers and the triggers are the pedals.
    void padAxis(PadAxis axis, float value);
    // Once a frame, before it runs: a mode switched while keys are held moves them over.
    void sync();
    // Lets go of everything (focus lost).
    void releaseAll();

    bool driving() const;

    // The keys, the mouse and what they do, as the help overlay and the README show them.
    static std::vector<std::pair<std::string, std::string>> helpLines();

  private:
    void applyMovement();
    void pressVisible(const InterfaceView& view, const std::vector<std::string>& labels);

    engine::Engine* run_;
    std::set<Key> held_;
    bool drivingNow_ = false;
    // The control the left button works until it comes up.
    PointerTarget grabbed_{};
    bool grabbing_ = false;
    bool firing_ = false;
    bool touch_ = false;
    float pad_[8] = {};
};

} // namespace app::window

/*
 * Turns keys, mouse and game controller into the named buttons and axes of the touch controls, or
 * into clicks and drags on the interface's own widgets. Movement keys are remembered in held_ and
 * translated afresh by applyMovement(), since the same keys walk on foot and work the pedals and
 * steering in a vehicle. A left press either grabs the control under it, which then receives the
 * moves and the release, or fires. sync() has to be called between events, because the switch
 * between walking and driving can come without one.
 */
#include "app/window/InputMap.h"

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "kits/touch/TouchControls.h"
#include "kits/touch/TouchInput.h"

#include <algorithm>
#include <array>

namespace app::window {

namespace {

constexpr float kLookPerPixel = engine::input::InputSystem::kMouseAxisPerPixel;
constexpr float kScrollPerStep = 0.1f;

struct HeldButton {
    Key key;
    const char* name;
};

// Keys that hold a named button while down, on foot and at the wheel alike.
constexpr std::array<HeldButton, 14> kHeldButtons{{
    {Key::Space, "Jump"},
    {Key::LeftShift, "Sprint"},
    {Key::C, "Crouch"},
    {Key::R, "Reload"},
    {Key::Digit1, "Select Weapon 1"},
    {Key::Digit2, "Select Weapon 2"},
    {Key::Digit3, "Select Weapon 3"},
    {Key::Digit4, "Select Weapon 4"},
    {Key::Digit5, "Select Weapon 5"},
    {Key::Digit6, "Select Weapon 6"},
    {Key::Digit7, "Select Weapon 7"},
    {Key::Digit8, "Select Weapon 8"},
    {Key::Digit9, "Select Weapon 9"},
    {Key::Digit0, "Select Weapon 0"},
}};

kits::touch::TouchInput& controls(engine::Engine& run) {
    return kits::touch::TouchInput::of(run);
}

// The place of p in the rectangle, -1 to 1 from edge to edge with y upwards: in an 80 by 80 box
// centred on (100,100), the point (120,80) gives (0.5, 0.5). Points outside go beyond 1; nothing
// is clamped here.
Point offsetIn(const PixelRect& r, Point p) {
    return {(p.x - r.centre.x) / (r.size.x / 2), -(p.y - r.centre.y) / (r.size.y / 2)};
}

} // namespace

// Driving is read from the controls themselves: a published steering axis means a vehicle is in
// use.
bool InputMap::driving() const {
    return controls(*run_).isPublished("Steering");
}

// Plain text, tied to nothing: a change to the bindings in key(), mouseButton(), wheel() or
// padAxis() has to be made here as well.
std::vector<std::pair<std::string, std::string>> InputMap::helpLines() {
    return {
        {"W A S D / arrows", "walk (on foot); throttle, brake and steer (car, bike)"},
        {"mouse", "look (on foot; not over a control)"},
        {"left click", "press a button, drag a slider or a stick; elsewhere: fire"},
        {"right button", "zoom (aim)"},
        {"R", "reload"},
        {"Space", "jump"},
        {"Left Shift", "sprint"},
        {"C", "crouch"},
        {"1..9, 0 / wheel", "select a weapon / next, previous weapon"},
        {"E", "the mode button shown: Drive, Ride, Get on, Enter, Get off, On foot"},
        {"P", "pause or resume"},
        {"Escape", "back (the phone's back key)"},
        {"+ / -", "zoom the map"},
        {"game controller", "sticks move and look, triggers fire and aim (pedals when driving)"},
        {"F1", "this help and the map's legend"},
        {"F12", "screenshot (pursuit-*.png in the current folder)"},
    };
}

// Works from the whole set of held keys rather than the key that changed, so letting go of W while
// Up is still down keeps the player walking, and calling it twice does no harm.
void InputMap::applyMovement() {
    auto held = [&](Key a, Key b) { return held_.count(a) || held_.count(b); };
    const bool forward = held(Key::W, Key::Up), back = held(Key::S, Key::Down);
    const bool left = held(Key::A, Key::Left), right = held(Key::D, Key::Right);
    kits::touch::TouchInput& in = controls(*run_);
    const bool drive = driving();
    // Written in both modes: on getting into a vehicle this lets go of the walking buttons that
    // were down.
    in.setButton("Forward", !drive && forward);
    in.setButton("Back", !drive && back);
    in.setButton("Left", !drive && left);
    in.setButton("Right", !drive && right);
    // The vehicle's axes are its on-screen controls' while they show, the keys' otherwise.
    if (drive || drivingNow_) {
        // Opposite keys cancel: forward and back together give 1 - 1 = 0. On the first call after
        // leaving the vehicle both axes are set to 0, and from then on they are left alone.
        in.setAxis("Throttle",
                   drive ? static_cast<float>(forward) - static_cast<float>(back) : 0.f);
        in.setAxis("Steering", drive ? static_cast<float>(right) - static_cast<float>(left) : 0.f);
    }
    drivingNow_ = drive;
}

// Carries held keys over a change of mode: W held while getting into a car becomes throttle
// without being pressed again. While the mode stays the same it does nothing.
void InputMap::sync() {
    if (driving() != drivingNow_)
        applyMovement();
}

void InputMap::releaseAll() {
    // Forgetting the keys means the next down of a key still physically held counts as a fresh
    // press, and its later release finds nothing to undo.
    held_.clear();
    grabbing_ = firing_ = false;
    controls(*run_).releaseAll();
}

// Only a button a finger could reach: one a dialog covers (the pause button behind the pause
// panel) is passed over, so the key reaches the dialog's own button.
void InputMap::pressVisible(const InterfaceView& view, const std::vector<std::string>& labels) {
    // Labels are tried in order and the first click that is accepted ends the search; a refused
    // one moves on to the next label.
    for (const std::string& label : labels)
        if (const PointerTarget* t = view.buttonLabelled(label);
            t && t->pressable && view.hitAt(t->rect.centre) == t)
            if (auto* b = dynamic_cast<engine::ui::Button*>(t->control.get()); b && b->click())
                return;
}

WindowAction InputMap::key(Key key, bool down, const InterfaceView& view) {
    const bool was = held_.count(key) > 0;
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
    // True only on the first down: keyboard repeats arrive with the key already in held_, so
    // holding P does not flick between pause and resume.
    const bool pressed = down && !was;
    switch (key) {
    case Key::W:
    case Key::A:
    case Key::S:
    case Key::D:
    case Key::Up:
    case Key::Down:
    case Key::Left:
    case Key::Right:
        applyMovement();
        return WindowAction::None;
    case Key::E:
        if (pressed)
            pressVisible(view, {"Drive", "Ride", "Get on", "Enter", "Get off", "On foot"});
        return WindowAction::None;
    case Key::P:
        if (pressed)
            pressVisible(view, {"Pause", "Resume"});
        return WindowAction::None;
    case Key::Escape:
        if (pressed)
            if (auto* input = run_->system<engine::input::InputSystem>())
                input->pressBack();
        return WindowAction::None;
    case Key::F1:
        return pressed ? WindowAction::ToggleHelp : WindowAction::None;
    case Key::F12:
        return pressed ? WindowAction::Screenshot : WindowAction::None;
    case Key::Plus:
        return pressed ? WindowAction::ZoomIn : WindowAction::None;
    case Key::Minus:
        return pressed ? WindowAction::ZoomOut : WindowAction::None;
    default:
        break;
    }
    // Only a real change reaches the controls, so neither a repeat nor a release after
    // releaseAll() sets the button again.
    for (const HeldButton& b : kHeldButtons)
        if (b.key == key && down != was)
            controls(*run_).setButton(b.name, down);
    return WindowAction::None;
}

void InputMap::mouseMove(Point to, Point delta, const InterfaceView& view) {
    // The grabbed control keeps the pointer until release, even outside its rectangle. A plain
    // button ignores the move, but the return below still keeps the view from turning.
    if (grabbing_ && grabbed_.control) {
        if (grabbed_.kind == TargetKind::TouchJoystick)
            static_cast<kits::touch::TouchJoystick*>(grabbed_.control.get())
                ->drag({offsetIn(grabbed_.rect, to).x, offsetIn(grabbed_.rect, to).y});
        if (grabbed_.kind == TargetKind::Slider) {
            auto* s = static_cast<engine::ui::Slider*>(grabbed_.control.get());
            // The pointer's share of the track, held to its ends: with the left edge at 100 and a
            // width of 200, x = 150 gives 0.25, which on a range of 0 to 10 sets 2.5.
            const float share = std::clamp(
                (to.x - (grabbed_.rect.centre.x - grabbed_.rect.size.x / 2)) / grabbed_.rect.size.x,
                0.f, 1.f);
            s->setValue(s->minValue() + share * (s->maxValue() - s->minValue()));
        }
        if (grabbed_.kind == TargetKind::ScrollView) {
            auto* s = static_cast<engine::ui::ScrollRect*>(grabbed_.control.get());
            // Dragging by a fraction of the view's height moves the position by that fraction: 20
            // pixels down in a view 200 high adds 0.1.
            s->setVerticalNormalizedPosition(s->verticalNormalizedPosition() +
                                             delta.y / grabbed_.rect.size.y);
        }
        if (grabbed_.kind != TargetKind::TouchPad)
            return;
    }
    if (driving())
        return;
    // Hovering over a control leaves the view still, so aiming at a button does not turn the
    // player.
    if (const PointerTarget* over = view.targetAt(to); over && over->kind != TargetKind::TouchPad)
        return;
    kits::touch::TouchInput& in = controls(*run_);
    in.nudgeAxis("Mouse X", delta.x * kLookPerPixel);
    // Screen y grows downwards, so the sign is turned to make an upward move positive.
    in.nudgeAxis("Mouse Y", -delta.y * kLookPerPixel);
}

void InputMap::mouseButton(MouseButton button, bool down, Point at, const InterfaceView& view) {
    kits::touch::TouchInput& in = controls(*run_);
    // Handled before any grab, so zooming does not disturb a drag held by the left button.
    if (button == MouseButton::Right) {
        in.setButton("Zoom", down);
        return;
    }
    // The release goes to what was pressed, not to what lies under the pointer now.
    if (!down) {
        if (grabbing_ && grabbed_.control) {
            if (grabbed_.kind == TargetKind::Button) {
                // A button clicks only if the pointer is still on it, so sliding off before
                // letting go cancels the press.
                const PointerTarget* now = view.targetAt(at);
                if (now && now->control == grabbed_.control)
                    static_cast<engine::ui::Button*>(grabbed_.control.get())->click();
            } else if (grabbed_.kind == TargetKind::TouchButton) {
                static_cast<kits::touch::TouchButton*>(grabbed_.control.get())->press(false);
            } else if (grabbed_.kind == TargetKind::TouchJoystick) {
                static_cast<kits::touch::TouchJoystick*>(grabbed_.control.get())->release();
            }
        }
        grabbing_ = false;
        // Only a press that began the firing ends it; releasing a grabbed control leaves Fire as
        // it was.
        if (firing_)
            in.setButton("Fire", false);
        firing_ = false;
        return;
    }
    const PointerTarget* t = view.targetAt(at);
    // A finger there only looks (it drags the view); Fire is the Fire button's.
    if (touch_ && (!t || t->kind == TargetKind::TouchPad))
        return;
    // A look pad takes no click: the mouse already looks by moving, so a click there fires.
    if (!t || t->kind == TargetKind::TouchPad) {
        firing_ = true;
        in.setButton("Fire", true);
        return;
    }
    // A copy, so later moves are measured against the rectangle as it was at the press, whatever
    // view they come with.
    grabbed_ = *t;
    grabbing_ = true;
    // Touch buttons act from the press, while ordinary buttons wait for the release. A joystick or
    // slider takes the press as a first move, so it jumps to the pointer at once.
    if (t->kind == TargetKind::TouchButton)
        static_cast<kits::touch::TouchButton*>(t->control.get())->press(true);
    else if (t->kind == TargetKind::TouchJoystick || t->kind == TargetKind::Slider)
        mouseMove(at, {0.f, 0.f}, view);
}

// One axis changes per call, but all are sent again from pad_, because some outputs combine two of
// them. The vertical axes change sign on the way.
void InputMap::padAxis(PadAxis axis, float value) {
    pad_[static_cast<int>(axis)] = value;
    auto at = [&](PadAxis a) { return pad_[static_cast<int>(a)]; };
    kits::touch::TouchInput& in = controls(*run_);
    in.setAxis("Joystick Move X", at(PadAxis::LeftX));
    in.setAxis("Joystick Move Y", -at(PadAxis::LeftY));
    in.setAxis("Joystick Look X", at(PadAxis::RightX));
    in.setAxis("Joystick Look Y", -at(PadAxis::RightY));
    in.setAxis("Xbox L Trigger", at(PadAxis::LeftTrigger));
    in.setAxis("Xbox R Trigger", at(PadAxis::RightTrigger));
    in.setAxis("Xbox Dpad X", at(PadAxis::DpadX));
    in.setAxis("Xbox Dpad Y", -at(PadAxis::DpadY));
    // The left stick steers as well as feeding its own axis. The triggers work against each other:
    // 0.8 on the right and 0.3 on the left give a throttle of 0.5. The movement keys write these
    // same two axes.
    if (driving()) {
        in.setAxis("Steering", at(PadAxis::LeftX));
        in.setAxis("Throttle", at(PadAxis::RightTrigger) - at(PadAxis::LeftTrigger));
    }
}

// A scroll view under the pointer takes the wheel, a tenth of its range per step; anywhere else,
// other controls included, the steps go to the game.
void InputMap::wheel(float steps, Point at, const InterfaceView& view) {
    const PointerTarget* t = view.targetAt(at);
    if (t && t->kind == TargetKind::ScrollView) {
        auto* s = static_cast<engine::ui::ScrollRect*>(t->control.get());
        s->setVerticalNormalizedPosition(s->verticalNormalizedPosition() + steps * kScrollPerStep);
        return;
    }
    controls(*run_).nudgeAxis("Mouse Scroll Wheel", steps);
}

} // namespace app::window

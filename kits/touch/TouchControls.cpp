/*
 * Turns touches on three kinds of control into named buttons and axes in the shared TouchInput.
 * Names are published in onEnable and withdrawn in onDisable. A button and a stick remember what
 * they last wrote, so on disabling they can first write the neutral value and then withdraw the
 * name; the pad keeps no state and passes each movement straight on.
 */
#include "kits/touch/TouchControls.h"

#include "engine/meta/TypeBuilder.h"
#include "kits/touch/TouchInput.h"

#include <glm/geometric.hpp>

namespace kits::touch {

namespace {

// A control may drive one axis only (a steering wheel, a pedal): an empty name is no axis.
void publishAxes(const std::string& h, const std::string& v, bool on, bool movement = false) {
    TouchInput& in = TouchInput::current();
    for (const std::string* name : {&h, &v})
        if (!name->empty()) {
            // The movement flag matters for publishing alone: the pad passes true, the stick
            // leaves it false.
            if (on)
                in.publish(*name, movement);
            else
                in.withdraw(*name);
        }
}

void setAxes(const std::string& h, const std::string& v, engine::Vec2 value) {
    TouchInput& in = TouchInput::current();
    if (!h.empty())
        in.setAxis(h, value.x);
    if (!v.empty())
        in.setAxis(v, value.y);
}

} // namespace

void TouchButton::press(bool down) {
    // Only a press is refused. A release still goes through on a hidden button, so it cannot stay
    // held.
    if (!isActiveAndEnabled() && down)
        return; // a hidden button cannot be touched
    down_ = down;
    TouchInput::current().setButton(buttonName, down);
}

void TouchButton::onEnable() {
    TouchInput::current().publish(buttonName);
}

void TouchButton::onDisable() {
    // Only a button held through this control is released here, and that happens while its name is
    // still published.
    if (down_) {
        down_ = false;
        TouchInput::current().setButton(buttonName, false);
    }
    TouchInput::current().withdraw(buttonName);
}

void TouchButton::describe(engine::meta::TypeBuilder<TouchButton>& t) {
    t.field("buttonName", &TouchButton::buttonName).help("the named button the control presses");
}

void TouchJoystick::drag(engine::Vec2 offset) {
    // A disabled stick still writes, but as if centred, whatever offset comes in.
    if (!isActiveAndEnabled())
        offset = {0.f, 0.f};
    const float length = glm::length(offset);
    // An offset of (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3, 0.4) is kept as it is.
    // Dividing only above 1 also keeps the centre from dividing by zero.
    value_ = length > 1.f ? offset / length : offset;
    setAxes(horizontalAxis, verticalAxis, value_);
}

engine::Vec2 TouchJoystick::shown() const {
    const TouchInput& in = TouchInput::current();
    // An axis without a name has no entry to read, so the stick's own value stands in.
    const auto read = [&](const std::string& name, float own) {
        return name.empty() ? own : in.axis(name);
    };
    const engine::Vec2 v{read(horizontalAxis, value_.x), read(verticalAxis, value_.y)};
    const float length = glm::length(v);
    // Axes that both read 1 have a length of about 1.41; scaled, the knob sits on the rim at about
    // (0.71, 0.71).
    return length > 1.f ? v / length : v;
}

void TouchJoystick::onEnable() {
    publishAxes(horizontalAxis, verticalAxis, true);
}

void TouchJoystick::onDisable() {
    // A centred stick skips the write, so it does not overwrite a value that something else fed to
    // the same axes.
    if (value_ != engine::Vec2{0.f}) {
        value_ = {0.f, 0.f};
        setAxes(horizontalAxis, verticalAxis, value_);
    }
    publishAxes(horizontalAxis, verticalAxis, false);
}

void TouchJoystick::describe(engine::meta::TypeBuilder<TouchJoystick>& t) {
    t.field("horizontalAxis", &TouchJoystick::horizontalAxis)
        .help("the named axis the stick's left-right feeds")
        .field("verticalAxis", &TouchJoystick::verticalAxis)
        .help("the named axis the stick's up-down feeds");
}

void TouchPad::move(engine::Vec2 delta) {
    // Movement on a hidden pad is dropped. No value is held between calls, so onDisable has
    // nothing to reset before it withdraws the names.
    if (!isActiveAndEnabled())
        return;
    TouchInput& in = TouchInput::current();
    if (!horizontalAxis.empty())
        in.nudgeAxis(horizontalAxis, delta.x);
    if (!verticalAxis.empty())
        in.nudgeAxis(verticalAxis, delta.y);
}

void TouchPad::onEnable() {
    publishAxes(horizontalAxis, verticalAxis, true, true);
}

void TouchPad::onDisable() {
    publishAxes(horizontalAxis, verticalAxis, false);
}

void TouchPad::describe(engine::meta::TypeBuilder<TouchPad>& t) {
    t.field("horizontalAxis", &TouchPad::horizontalAxis)
        .help("the named axis the stick's left-right feeds")
        .field("verticalAxis", &TouchPad::verticalAxis)
        .help("the named axis the stick's up-down feeds");
}

} // namespace kits::touch

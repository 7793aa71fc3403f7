#pragma once
// The on-screen touch controls. Each publishes its names in TouchInput while it is enabled
// on an active object, and writes them there when a finger (or the window's pointer) works
// it. A control that goes away lets go: its button comes up, its axes return to 0, so a
// hidden control never leaves the player running. A control may drive one axis only (a
// steering wheel, a pedal): an empty axis name is no axis.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <string>

namespace kits::touch {

// A button held while touched ("Fire", "Zoom", "Reload", ...).
class TouchButton : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<TouchButton>& t);

    std::string buttonName;

    void press(bool down);
    bool pressed() const { return down_; }

    void onEnable() override;
    void onDisable() override;

  private:
    bool down_ = false;
};

// A stick: the finger's offset from its centre, as a fraction of its radius, gives both
// axes in -1..1 (clamped to the unit circle) while it is held.
class TouchJoystick : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<TouchJoystick>& t);

    std::string horizontalAxis = "Joystick Move X";
    std::string verticalAxis = "Joystick Move Y";

    // `offset`: the finger from the centre, 1 at the rim; up is positive y.
    void drag(engine::Vec2 offset);
    void release() { drag({0.f, 0.f}); }
    engine::Vec2 value() const { return value_; }
    // Where its knob shows: what its axes read now, from a finger or from the keys that feed
    // the same axes (the window's W A S D at the wheel).
    engine::Vec2 shown() const;

    void onEnable() override;
    void onDisable() override;

  private:
    engine::Vec2 value_{0.f};
};

// A look pad: the finger's movement, in axis units, counts for the next frame only.
class TouchPad : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<TouchPad>& t);

    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    void move(engine::Vec2 delta);

    void onEnable() override;
    void onDisable() override;
};

} // namespace kits::touch

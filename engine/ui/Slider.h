#pragma once
// A value between a minimum and a maximum that the player drags. Every write is clamped; a
// write that changes the value tells `onValueChanged` the new value.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace engine::ui {

class Slider : public Component {
  public:
    static void describe(meta::TypeBuilder<Slider>& t);

    void awake() override { awoken_ = true; }

    float value() const { return value_; }
    void setValue(float value);              // clamped; notifies when it changes
    void setValueWithoutNotify(float value); // clamped; silent
    float minValue() const { return min_; }
    void setMinValue(float min); // re-clamps the value, notifying when it moves
    float maxValue() const { return max_; }
    void setMaxValue(float max);

    Event onValueChanged;

  private:
    void set(float value, bool notify);
    // Writes through the registry act as a drag would, except while the scene that holds the
    // slider is still being built: a scene's starting value is no change to report.
    bool notifiesData() const { return awoken_; }

    float min_ = 0.f;
    float max_ = 1.f;
    float value_ = 0.f;
    bool awoken_ = false;
};

} // namespace engine::ui

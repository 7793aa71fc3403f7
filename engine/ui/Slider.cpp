/*
 * Keeps a slider's value between its bounds and reports changes. Setters and registry writes both
 * end in set, which clamps, compares and then notifies if asked. They differ in the notify flag:
 * registry writes pass notifiesData, which stays false until awake has run.
 */
#include "engine/ui/Slider.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

void Slider::describe(meta::TypeBuilder<Slider>& t) {
    t.computed<float>(
         "minValue", [](Slider& s) { return s.min_; },
         [](Slider& s, float v) {
             // The bound is stored before set runs, since set clamps against the stored bounds.
             s.min_ = v;
             s.set(s.value_, s.notifiesData());
         })
        .help("the value at the left end")
        .computed<float>(
            "maxValue", [](Slider& s) { return s.max_; },
            [](Slider& s, float v) {
                s.max_ = v;
                s.set(s.value_, s.notifiesData());
            })
        .help("the value at the right end")
        .computed<float>(
            "value", [](Slider& s) { return s.value_; },
            [](Slider& s, float v) { s.set(v, s.notifiesData()); })
        .help("where the slider stands, between its ends; setting it runs its bindings")
        .field("onValueChanged", &Slider::onValueChanged)
        .help("the bindings run with the new value when it moves")
        .op("SetValueWithoutNotify", &Slider::setValueWithoutNotify)
        .help("moves the slider without running its bindings");
    describeEnabled(t);
}

void Slider::setValue(float value) {
    set(value, true);
}
void Slider::setValueWithoutNotify(float value) {
    set(value, false);
}

void Slider::setMinValue(float min) {
    min_ = min;
    set(value_, true);
}

void Slider::setMaxValue(float max) {
    max_ = max;
    set(value_, true);
}

void Slider::set(float value, bool notify) {
    const float clamped = clampBetween(value, min_, max_);
    if (clamped == value_)
        return;
    // Stored before the bindings run, so one that reads the slider sees the new value.
    value_ = clamped;
    if (notify)
        onValueChanged.invoke(meta::Value(value_));
}

} // namespace engine::ui

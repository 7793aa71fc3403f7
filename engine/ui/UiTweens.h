#pragma once
// Ready-made tweens of the interface widgets: image and text colour and alpha, canvas-group
// alpha and slider value. Each targets the widget's object, so it dies with it and
// killTweensOf(object) stops it.

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

tween::Tween colorTo(Image& image, Color end, float duration);
tween::Tween fadeTo(Image& image, float alpha, float duration);
tween::Tween colorTo(Text& text, Color end, float duration);
tween::Tween fadeTo(Text& text, float alpha, float duration);
tween::Tween fadeTo(CanvasGroup& group, float alpha, float duration);
// Through the slider's own setter, so its value-changed bindings fire as the value moves.
tween::Tween valueTo(Slider& slider, float end, float duration);

} // namespace engine::ui

/*
 * Builds tweens for the widgets and hands them to the tween manager. Colour and alpha of images
 * and texts share two templates that read and write the public color field through a handle.
 * Canvas groups and sliders go through their own getter and setter instead. The tween starts from
 * what the getter reads, so the callers give only an end value and a duration.
 */
#include "engine/ui/UiTweens.h"

namespace engine::ui {

namespace {
// A colour field of a widget, read and written through its handle: a destroyed widget's
// tween writes nothing.
template <class W> tween::Tween colorOf(W& widget, Color end, float duration) {
    // Both lambdas copy this handle, since the tween outlives the call and a captured reference
    // could dangle.
    const Ref<W> ref(widget);
    return tween::tweens()
        .to([ref] { return ref ? ref->color : Color{}; },
            [ref](Color c) {
                if (W* w = ref.get())
                    w->color = c;
            },
            end, duration)
        .target(widget.gameObject());
}

// Touches the alpha channel alone, so red, green and blue set by other code during the fade are
// kept. With colorOf the whole colour, alpha included, is overwritten at each write.
template <class W> tween::Tween alphaOf(W& widget, float alpha, float duration) {
    const Ref<W> ref(widget);
    return tween::tweens()
        .to([ref] { return ref ? ref->color.a : 0.f; },
            [ref](float a) {
                if (W* w = ref.get())
                    w->color.a = a;
            },
            alpha, duration)
        .target(widget.gameObject());
}
} // namespace

tween::Tween colorTo(Image& image, Color end, float duration) {
    return colorOf(image, end, duration);
}
tween::Tween fadeTo(Image& image, float alpha, float duration) {
    return alphaOf(image, alpha, duration);
}
tween::Tween colorTo(Text& text, Color end, float duration) {
    return colorOf(text, end, duration);
}
tween::Tween fadeTo(Text& text, float alpha, float duration) {
    return alphaOf(text, alpha, duration);
}

// The group's alpha is reached through accessors, so the tween is given the handle and the two
// member functions rather than lambdas.
tween::Tween fadeTo(CanvasGroup& group, float alpha, float duration) {
    return tween::tweens().to(Ref<CanvasGroup>(group), &CanvasGroup::alpha, &CanvasGroup::setAlpha,
                              alpha, duration);
}

tween::Tween valueTo(Slider& slider, float end, float duration) {
    return tween::tweens().to(Ref<Slider>(slider), &Slider::value, &Slider::setValue, end,
                              duration);
}

} // namespace engine::ui

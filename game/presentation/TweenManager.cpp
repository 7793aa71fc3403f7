/*
 * Starts a panel's slide, scale and fade tweens together each time it is enabled. Each part first
 * puts its start value on the widget and then starts a tween to the end value, so a panel shows
 * its start state even while a delay runs. The parts share one duration, but the delays belong to
 * the slide and the scale alone. Whooshes hang on the slide and go through the SoundManager.
 */
#include "game/presentation/TweenManager.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/presentation/SoundManager.h"

#include <vector>

namespace game {

namespace {

constexpr int kEndless = -1;

void whoosh() {
    // Looked up when the tween fires, not when it is built; with no manager there is simply no
    // sound.
    if (SoundManager* s = SoundManager::Instance().get())
        s->WhooshSound();
}

// Changes only the alpha, so the widget's tint is kept. Serves images and texts alike.
template <class Widget> void setAlpha(Widget& widget, float alpha) {
    widget.color.a = alpha;
}

// The widgets under `root` on objects switched on up to it. The children of an object being
// switched on are not yet active in the hierarchy while its own enable hook runs, so their
// own flags are what counts.
template <class Widget> std::vector<Widget*> activeUnder(const engine::GameObject& root) {
    std::vector<Widget*> out;
    for (Widget* w : root.getComponentsInChildren<Widget>(true)) {
        bool on = true;
        // The climb stops short of `root`, so the root's own flag is not tested and widgets on the
        // root itself pass. Any switched-off object in between drops the widget.
        for (const engine::GameObject* o = &w->gameObject(); on && o != &root; o = o->parent())
            on = o->activeSelf();
        if (on)
            out.push_back(w);
    }
    return out;
}

} // namespace

void TweenManager::onEnable() {
    rect = &gameObject();
    // Comes before the start values are written, because a tween left from the last enabling would
    // go on driving the same properties against the new ones.
    engine::tween::killTweensOf(gameObject());
    if (isPosition)
        slide();
    if (isScale)
        grow();
    if (isFade) {
        fade();
        if (isChild)
            fadeChildren();
    }
}

void TweenManager::slide() {
    engine::Transform& t = transform();
    // Read before the start position is written, so an axis that is not selected keeps its place.
    // At (40, 10) with only isY set, startY -500 and endY 0, the panel jumps to (40, -500) and
    // slides to (40, 0).
    const engine::Vec2 now = t.anchoredPosition();
    t.setAnchoredPosition({isX ? startX : now.x, isY ? startY : now.y});
    const engine::Vec2 end{isX ? endX : now.x, isY ? endY : now.y};
    engine::tween::Tween slide = engine::tween::anchorPos(gameObject(), end, duration)
                                     .ease(ease)
                                     .realtime()
                                     .delay(positionDelay);
    if (isLoopable)
        slide.loops(kEndless);
    if (playSoundOnStart)
        slide.onStart(&whoosh);
    // An endless slide never completes, so this whoosh is heard only when isLoopable is off.
    if (playSound)
        slide.onComplete(&whoosh);
}

void TweenManager::grow() {
    // One value for all three axes, held until delayDuration has passed.
    transform().setLocalScale(engine::Vec3(startScale));
    // The ease field is not applied here; it shapes the slide and the child fades.
    engine::tween::Tween grow =
        engine::tween::scale(gameObject(), endScale, duration).realtime().delay(delayDuration);
    if (isScaleLoop)
        grow.loops(kEndless, scaleLoopType);
}

void TweenManager::fade() {
    engine::ui::Image* image = gameObject().getComponent<engine::ui::Image>();
    // A panel without an image of its own is fine: onEnable still goes on to fade its children
    // when isChild is set.
    if (!image)
        return;
    setAlpha(*image, startFadeVal);
    engine::tween::Tween f = engine::ui::fadeTo(*image, endFadeVal, duration).realtime();
    if (isLoop)
        f.loops(kEndless, fadeLoopType);
}

// The object's own image is faded a second time here, with the easing; both tweens set the
// same alpha, and the later one is what shows.
void TweenManager::fadeChildren() {
    // The list is gathered once per enabling, so a child switched on later keeps its own alpha
    // until the panel is enabled again. The panel's own image is in the list too.
    for (engine::ui::Image* image : activeUnder<engine::ui::Image>(gameObject())) {
        setAlpha(*image, startFadeVal);
        engine::tween::Tween f =
            engine::ui::fadeTo(*image, endFadeVal, duration).ease(ease).realtime();
        if (isLoop)
            f.loops(kEndless, fadeLoopType);
    }
    // Texts fade once, whatever the loop flag says.
    for (engine::ui::Text* text : activeUnder<engine::ui::Text>(gameObject())) {
        setAlpha(*text, startFadeVal);
        engine::ui::fadeTo(*text, endFadeVal, duration).ease(ease).realtime();
    }
}

void TweenManager::describe(engine::meta::TypeBuilder<TweenManager>& t) {
    t.field("isScale", &TweenManager::isScale)
        .field("isScaleLoop", &TweenManager::isScaleLoop)
        .field("startScale", &TweenManager::startScale)
        .field("endScale", &TweenManager::endScale)
        .field("delayDuration", &TweenManager::delayDuration)
        .field("scaleLoopType", &TweenManager::scaleLoopType)
        .field("isPosition", &TweenManager::isPosition)
        .field("isLoopable", &TweenManager::isLoopable)
        .field("playSound", &TweenManager::playSound)
        .field("playSoundOnStart", &TweenManager::playSoundOnStart)
        .field("positionDelay", &TweenManager::positionDelay)
        .field("isX", &TweenManager::isX)
        .field("startX", &TweenManager::startX)
        .field("endX", &TweenManager::endX)
        .field("isY", &TweenManager::isY)
        .field("startY", &TweenManager::startY)
        .field("endY", &TweenManager::endY)
        .field("isFade", &TweenManager::isFade)
        .field("isChild", &TweenManager::isChild)
        .field("isLoop", &TweenManager::isLoop)
        .field("fadeLoopType", &TweenManager::fadeLoopType)
        .field("startFadeVal", &TweenManager::startFadeVal)
        .field("endFadeVal", &TweenManager::endFadeVal)
        .field("duration", &TweenManager::duration)
        .field("ease", &TweenManager::ease)
        .field("rect", &TweenManager::rect);
}

} // namespace game

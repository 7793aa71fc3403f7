/*
 * Plays a panel's entrance as up to three independent groups of tweens: position, scale and alpha.
 * Enabling first cancels the tweens on the object, then each flagged step puts its property at the
 * start value at once and starts a tween toward the end value. The steps share one duration, but
 * the slide and the scale have separate delays and each group has its own loop flag. The slide can
 * also trigger a whoosh through the sound manager, which is looked up when the sound is due.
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

// The loop count handed to a tween that is to repeat without end.
constexpr int kEndless = -1;

// A plain function without captures, so a tween can hold it without depending on this component's
// lifetime. With no sound manager it does nothing.
void whoosh() {
    if (SoundManager* s = SoundManager::Instance().get())
        s->WhooshSound();
}

// Changes only the alpha, so the widget keeps its tint.
template <class Widget> void setAlpha(Widget& widget, float alpha) {
    widget.color.a = alpha;
}

// The widgets under `root` on objects switched on up to it. The children of an object being
// switched on are not yet active in the hierarchy while its own enable hook runs, so their
// own flags are what counts.
template <class Widget> std::vector<Widget*> activeUnder(const engine::GameObject& root) {
    std::vector<Widget*> out;
    // Asks for widgets on inactive objects too, since the filter below decides which of them
    // count.
    for (Widget* w : root.getComponentsInChildren<Widget>(true)) {
        bool on = true;
        // Climbs from the widget's object toward the root and stops at the first one switched off.
        // The root's own flag is not tested, so a widget on the root itself passes at once.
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
    // Has to run before the steps below, or it would cancel the tweens they have just started.
    // Without it, an endless tween from an earlier enabling would go on competing with the new
    // one.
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

// An axis that is not flagged uses its current value as both start and end. With only y flagged, a
// panel at (40, 10) with startY -500 and endY 0 jumps to (40, -500) and slides to (40, 0).
void TweenManager::slide() {
    engine::Transform& t = transform();
    const engine::Vec2 now = t.anchoredPosition();
    // Set right away and not by the tween, so the panel waits at its start position during the
    // delay.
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
    if (playSound)
        slide.onComplete(&whoosh);
}

// The start scale applies at once on all three axes and is held through the delay. No easing is
// passed here, so the ease setting does not shape this tween.
void TweenManager::grow() {
    transform().setLocalScale(engine::Vec3(startScale));
    engine::tween::Tween grow =
        engine::tween::scale(gameObject(), endScale, duration).realtime().delay(delayDuration);
    if (isScaleLoop)
        grow.loops(kEndless, scaleLoopType);
}

// Fades only the image on this very object. When there is none it returns, but the caller still
// goes on to the children, so a panel without an image of its own can fade its contents.
void TweenManager::fade() {
    engine::ui::Image* image = gameObject().getComponent<engine::ui::Image>();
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
    for (engine::ui::Image* image : activeUnder<engine::ui::Image>(gameObject())) {
        setAlpha(*image, startFadeVal);
        engine::tween::Tween f =
            engine::ui::fadeTo(*image, endFadeVal, duration).ease(ease).realtime();
        if (isLoop)
            f.loops(kEndless, fadeLoopType);
    }
    // Texts fade once, whatever the loop flag says.
    for (engine::ui::Text* text : activeUnder<engine::ui::Text>(gameObject())) {
        // The active texts are collected at this moment; one switched on later keeps its own alpha
        // until the next enabling.
        setAlpha(*text, startFadeVal);
        engine::ui::fadeTo(*text, endFadeVal, duration).ease(ease).realtime();
    }
}

void TweenManager::describe(engine::meta::TypeBuilder<TweenManager>& t) {
    t.field("isScale", &TweenManager::isScale)
        .help("run the scale tween")
        .field("isScaleLoop", &TweenManager::isScaleLoop)
        .help("repeat the scale tween without end")
        .field("startScale", &TweenManager::startScale)
        .help("uniform scale at the start")
        .field("endScale", &TweenManager::endScale)
        .help("uniform scale at the end")
        .field("delayDuration", &TweenManager::delayDuration)
        .help("seconds before the scale tween")
        .field("scaleLoopType", &TweenManager::scaleLoopType)
        .help("how the repeated scale tween loops (restart or back and forth)")
        .field("isPosition", &TweenManager::isPosition)
        .help("run the anchored-position tween")
        .field("isLoopable", &TweenManager::isLoopable)
        .help("repeat the position tween without end")
        .field("playSound", &TweenManager::playSound)
        .help("whoosh when the position tween ends")
        .field("playSoundOnStart", &TweenManager::playSoundOnStart)
        .help("whoosh when the position tween starts")
        .field("positionDelay", &TweenManager::positionDelay)
        .help("seconds before the position tween")
        .field("isX", &TweenManager::isX)
        .help("animate the anchored x")
        .field("startX", &TweenManager::startX)
        .help("anchored x at the start")
        .field("endX", &TweenManager::endX)
        .help("anchored x at the end")
        .field("isY", &TweenManager::isY)
        .help("animate the anchored y")
        .field("startY", &TweenManager::startY)
        .help("anchored y at the start")
        .field("endY", &TweenManager::endY)
        .help("anchored y at the end")
        .field("isFade", &TweenManager::isFade)
        .help("run the fade tweens")
        .field("isChild", &TweenManager::isChild)
        .help("fade every image and text under the object too")
        .field("isLoop", &TweenManager::isLoop)
        .help("repeat the fades without end")
        .field("fadeLoopType", &TweenManager::fadeLoopType)
        .help("how the repeated fades loop")
        .field("startFadeVal", &TweenManager::startFadeVal)
        .help("alpha at the start")
        .field("endFadeVal", &TweenManager::endFadeVal)
        .help("alpha at the end")
        .field("duration", &TweenManager::duration)
        .help("seconds of real time of every tween of the panel")
        .field("ease", &TweenManager::ease)
        .help("the easing of the position tween and the child fades")
        .field("rect", &TweenManager::rect)
        .help("the panel's own rectangle transform, taken when enabled");
}

} // namespace game

/*
 * Each time the element is enabled, its present value is read once, a start and an end pair are
 * built from it and from the fields, the element jumps to the start and a real-time tween carries
 * it to the end. The base class picks the value for each axis and sets the looping; the two
 * subclasses differ in the property they read and write.
 */
#include "game/presentation/AxisTweens.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

engine::Vec2 AxisTween::startFrom(engine::Vec2 now) const {
    return {isX ? startX : now.x, isY ? startY : now.y};
}

engine::Vec2 AxisTween::endFrom(engine::Vec2 now) const {
    return {isX ? endX : now.x, isY ? endY : now.y};
}

// A loop count of -1 repeats without end; with `isLoop` off the tween is left as it was built.
void AxisTween::loopIfAsked(const engine::tween::Tween& tween) const {
    if (isLoop)
        tween.loops(-1);
}

void btnShine::onEnable() {
    engine::Transform& t = transform();
    const engine::Vec2 now = t.anchoredPosition();
    // `now` has to be read before this jump. With `isX` on, `startX` -50, `endX` 50 and y unticked
    // at 8, the element jumps to (-50, 8) and travels to (50, 8).
    t.setAnchoredPosition(startFrom(now));
    loopIfAsked(engine::tween::anchorPos(gameObject(), endFrom(now), duration).realtime());
}

void ScaleTween::onEnable() {
    engine::Transform& t = transform();
    const engine::Vec3 scale = t.localScale();
    const engine::Vec2 now{scale.x, scale.y};
    const engine::Vec2 start = startFrom(now);
    const engine::Vec2 end = endFrom(now);
    // z is 0 here and in the end value, so the tween changes x and y alone.
    t.setLocalScale({start.x, start.y, 0.f});
    loopIfAsked(
        engine::tween::scale(gameObject(), engine::Vec3(end.x, end.y, 0.f), duration).realtime());
}

void AxisTween::describe(engine::meta::TypeBuilder<AxisTween>& t) {
    t.field("isX", &AxisTween::isX)
        .help("animate the x axis; unticked, x keeps its value at enabling")
        .field("isY", &AxisTween::isY)
        .help("animate the y axis; unticked, y keeps its value at enabling")
        .field("isLoop", &AxisTween::isLoop)
        .help("repeat without end (back and forth)")
        .field("startX", &AxisTween::startX)
        .help("x at the start (anchored position or scale)")
        .field("endX", &AxisTween::endX)
        .help("x at the end")
        .field("startY", &AxisTween::startY)
        .help("y at the start")
        .field("endY", &AxisTween::endY)
        .help("y at the end")
        .field("duration", &AxisTween::duration)
        .help("seconds of real time one way");
}

void btnShine::describe(engine::meta::TypeBuilder<btnShine>& t) {
    t.base<AxisTween>();
}

void ScaleTween::describe(engine::meta::TypeBuilder<ScaleTween>& t) {
    t.base<AxisTween>();
}

} // namespace game

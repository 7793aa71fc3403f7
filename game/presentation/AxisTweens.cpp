/*
 * Starts a tween between two configured points each time a menu element is enabled. The shared
 * base works out both ends axis by axis and applies looping; the derived classes read the current
 * value, jump to the start and tween to the end in real time, one on position and the other on
 * scale.
 */
#include "game/presentation/AxisTweens.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

// With only `isX` set, `startX` -200 and `endX` 200, an element at (10, 5) runs from (-200, 5) to
// (200, 5).
engine::Vec2 AxisTween::startFrom(engine::Vec2 now) const {
    return {isX ? startX : now.x, isY ? startY : now.y};
}

engine::Vec2 AxisTween::endFrom(engine::Vec2 now) const {
    return {isX ? endX : now.x, isY ? endY : now.y};
}

void AxisTween::loopIfAsked(const engine::tween::Tween& tween) const {
    if (isLoop)
        tween.loops(-1);
}

void btnShine::onEnable() {
    engine::Transform& t = transform();
    // Read before the start is written, so both ends take an unticked axis from the same value.
    const engine::Vec2 now = t.anchoredPosition();
    t.setAnchoredPosition(startFrom(now));
    loopIfAsked(engine::tween::anchorPos(gameObject(), endFrom(now), duration).realtime());
}

void ScaleTween::onEnable() {
    engine::Transform& t = transform();
    const engine::Vec3 scale = t.localScale();
    const engine::Vec2 now{scale.x, scale.y};
    const engine::Vec2 start = startFrom(now);
    const engine::Vec2 end = endFrom(now);
    t.setLocalScale({start.x, start.y, 0.f});
    loopIfAsked(
        engine::tween::scale(gameObject(), engine::Vec3(end.x, end.y, 0.f), duration).realtime());
}

void AxisTween::describe(engine::meta::TypeBuilder<AxisTween>& t) {
    t.field("isX", &AxisTween::isX)
        .field("isY", &AxisTween::isY)
        .field("isLoop", &AxisTween::isLoop)
        .field("startX", &AxisTween::startX)
        .field("endX", &AxisTween::endX)
        .field("startY", &AxisTween::startY)
        .field("endY", &AxisTween::endY)
        .field("duration", &AxisTween::duration);
}

void btnShine::describe(engine::meta::TypeBuilder<btnShine>& t) {
    t.base<AxisTween>();
}

void ScaleTween::describe(engine::meta::TypeBuilder<ScaleTween>& t) {
    t.base<AxisTween>();
}

} // namespace game

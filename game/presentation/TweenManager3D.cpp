/*
 * Starts an object's move and scale together on enabling, without a delay or a sound. Each begins
 * by setting its start value directly, and both run for the same duration.
 */
#include "game/presentation/TweenManager3D.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace game {

void TweenManager3D::onEnable() {
    rect = &gameObject();
    engine::Transform& t = transform();
    if (isPosition) {
        // Read before the object is moved, because an axis that is not flagged takes both its
        // start and its end from here. With only y flagged, an object at (2, 5, 0) with startY 10
        // and endY 1 jumps to (2, 10, 0) and moves to (2, 1, 0).
        const engine::Vec3 now = t.localPosition();
        t.setLocalPosition({isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : now.z});
        const engine::Vec3 end{isX ? endX : now.x, isY ? endY : now.y, isZ ? endZ : now.z};
        engine::tween::localMove(gameObject(), end, duration).ease(ease);
    }
    if (isScale) {
        t.setLocalScale(engine::Vec3(startScale));
        // The target is fixed at 1, so a start scale above 1 shrinks the object and one below 1
        // grows it. The ease setting is passed only to the move.
        engine::tween::scale(gameObject(), 1.f, duration);
    }
}

void TweenManager3D::describe(engine::meta::TypeBuilder<TweenManager3D>& t) {
    t.field("isScale", &TweenManager3D::isScale)
        .help("grow from the start scale to unit scale")
        .field("startScale", &TweenManager3D::startScale)
        .help("uniform scale at the start")
        .field("isPosition", &TweenManager3D::isPosition)
        .help("move from the start to the end local position")
        .field("isX", &TweenManager3D::isX)
        .help("move along x")
        .field("startX", &TweenManager3D::startX)
        .help("local x at the start")
        .field("endX", &TweenManager3D::endX)
        .help("local x at the end")
        .field("isY", &TweenManager3D::isY)
        .help("move along y")
        .field("startY", &TweenManager3D::startY)
        .help("local y at the start")
        .field("endY", &TweenManager3D::endY)
        .help("local y at the end")
        .field("isZ", &TweenManager3D::isZ)
        .help("move along z")
        .field("startZ", &TweenManager3D::startZ)
        .help("local z at the start")
        .field("endZ", &TweenManager3D::endZ)
        .help("local z at the end")
        .field("duration", &TweenManager3D::duration)
        .help("seconds of game time of each tween")
        .field("ease", &TweenManager3D::ease)
        .help("the easing curve of the move")
        .field("rect", &TweenManager3D::rect)
        .help("the object moved and scaled, taken when enabled");
}

} // namespace game

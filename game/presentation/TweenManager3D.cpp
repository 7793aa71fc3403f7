/*
 * Places the object at its start values and starts the move and the scale tween side by side on
 * each enabling. The two are independent, and either can be switched off by its flag.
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
        // Taken before the jump to the start position, so an unselected axis ends where it stood.
        // At (3, 0, 8) with only isZ set, startZ 20 and endZ 5, the object goes from (3, 0, 20) to
        // (3, 0, 5).
        const engine::Vec3 now = t.localPosition();
        t.setLocalPosition({isX ? startX : now.x, isY ? startY : now.y, isZ ? startZ : now.z});
        const engine::Vec3 end{isX ? endX : now.x, isY ? endY : now.y, isZ ? endZ : now.z};
        engine::tween::localMove(gameObject(), end, duration).ease(ease);
    }
    if (isScale) {
        // The end is always 1, so the default start of 2 shrinks the object. The ease field
        // applies to the move alone.
        t.setLocalScale(engine::Vec3(startScale));
        engine::tween::scale(gameObject(), 1.f, duration);
    }
}

void TweenManager3D::describe(engine::meta::TypeBuilder<TweenManager3D>& t) {
    t.field("isScale", &TweenManager3D::isScale)
        .field("startScale", &TweenManager3D::startScale)
        .field("isPosition", &TweenManager3D::isPosition)
        .field("isX", &TweenManager3D::isX)
        .field("startX", &TweenManager3D::startX)
        .field("endX", &TweenManager3D::endX)
        .field("isY", &TweenManager3D::isY)
        .field("startY", &TweenManager3D::startY)
        .field("endY", &TweenManager3D::endY)
        .field("isZ", &TweenManager3D::isZ)
        .field("startZ", &TweenManager3D::startZ)
        .field("endZ", &TweenManager3D::endZ)
        .field("duration", &TweenManager3D::duration)
        .field("ease", &TweenManager3D::ease)
        .field("rect", &TweenManager3D::rect);
}

} // namespace game

/*
 * Snaps points to device pixels for a canvas, and finds the canvas an object belongs to by walking
 * up its parents.
 */
#include "engine/ui/Canvas.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiTypes.h"

#include <cmath>

namespace engine::ui {

void Canvas::describe(meta::TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("pixelPerfect", &Canvas::pixelPerfect)
        .field("scaleFactor", &Canvas::scaleFactor);
    describeEnabled(t);
}

Vec2 Canvas::pixelAdjustPoint(Vec2 point) const {
    // The zero test also guards the divisions below.
    if (!pixelPerfect || renderMode == RenderMode::WorldSpace || scaleFactor == 0.f)
        return point;
    // Rounds in device pixels, then scales back: at scaleFactor 2, x = 10.3 becomes 20.6, rounds
    // to 21 and returns as 10.5.
    return {std::round(point.x * scaleFactor) / scaleFactor,
            std::round(point.y * scaleFactor) / scaleFactor};
}

Canvas* canvasOf(const GameObject& object) {
    // A disabled canvas is passed over and the walk goes on to the parent.
    for (const GameObject* o = &object; o; o = o->parent())
        for (Canvas* c : o->getComponents<Canvas>())
            if (c->enabled())
                return c;
    return nullptr;
}

} // namespace engine::ui

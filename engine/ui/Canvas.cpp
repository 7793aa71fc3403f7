/*
 * Registers a canvas's settings, snaps points to its pixel grid and finds the canvas an object
 * belongs to. Snapping depends on the canvas's own mode and scale alone, while the search climbs
 * the parent chain from the object itself.
 */
#include "engine/ui/Canvas.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiTypes.h"

#include <cmath>

namespace engine::ui {

void Canvas::describe(meta::TypeBuilder<Canvas>& t) {
    // The portrait reference is private, so it is registered through its getter and setter; the
    // rest bind straight to their members.
    t.field("renderMode", &Canvas::renderMode)
        .help("how the canvas is placed: over the screen, before a camera or in the world")
        .field("worldCamera", &Canvas::worldCamera)
        .help("the camera a camera-space canvas stands before")
        .field("planeDistance", &Canvas::planeDistance)
        .help("how far before its camera a camera-space canvas stands")
        .field("sortingOrder", &Canvas::sortingOrder)
        .help("canvases with higher orders are drawn over lower ones")
        .field("pixelPerfect", &Canvas::pixelPerfect)
        .help("snaps its elements to whole pixels")
        .field("scaleFactor", &Canvas::scaleFactor)
        .help("scales every element of the canvas")
        .property("portraitReference", &Canvas::portraitReference, &Canvas::setPortraitReference)
        .help("the reference size [width, height] of its portrait layout, drawn on a screen "
              "taller than wide, where an element's rect \"portrait\" {anchoredPosition, "
              "sizeDelta} places it; [0, 0]: the landscape layout at any shape");
    describeEnabled(t);
}

Vec2 Canvas::pixelAdjustPoint(Vec2 point) const {
    // A zero scale must leave here, since the result below is divided by it.
    if (!pixelPerfect || renderMode == RenderMode::WorldSpace || scaleFactor == 0.f)
        return point;
    // Rounds in scaled units, then scales back: at scaleFactor 2, x = 10.3 becomes 20.6, rounds to
    // 21 and returns as 10.5.
    return {std::round(point.x * scaleFactor) / scaleFactor,
            std::round(point.y * scaleFactor) / scaleFactor};
}

Canvas* canvasOf(const GameObject& object) {
    // A disabled canvas is passed over and the climb goes on, so an enabled one further up can
    // still be found.
    for (const GameObject* o = &object; o; o = o->parent())
        for (Canvas* c : o->getComponents<Canvas>())
            if (c->enabled())
                return c;
    return nullptr;
}

} // namespace engine::ui

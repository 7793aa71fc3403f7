/*
 * Decides which layout a canvas is drawn in for a given screen shape, and where an element sits in
 * that layout. The steps chain: orientationOf classes the screen, layoutOf turns that into the
 * canvas's own layout, and placementOf takes this second orientation, so elements of a canvas
 * without a portrait layout keep their landscape place.
 */
#include "engine/ui/Layout.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Visibility.h"

namespace engine::ui {

Orientation orientationOf(float width, float height) {
    return height > width ? Orientation::Portrait : Orientation::Landscape;
}

CanvasLayout layoutOf(const Canvas& canvas, Orientation screen) {
    if (screen == Orientation::Portrait && canvas.hasPortraitLayout())
        return {Orientation::Portrait, canvas.portraitReference()};
    return {};
}

Placement placementOf(const Transform& t, Orientation layout) {
    Placement out{t.isRect(), t.anchoredPosition(), t.sizeDelta()};
    const auto& portrait = t.portrait();
    if (layout != Orientation::Portrait || !portrait)
        return out;
    out.placed = true;
    // Movement since loading carries over: loaded at x 10, now at 30, with a portrait x of 5, it
    // lands at 25.
    if (portrait->anchoredPosition)
        out.anchoredPosition =
            *portrait->anchoredPosition + (t.anchoredPosition() - portrait->loadedAt);
    if (portrait->sizeDelta)
        out.sizeDelta = *portrait->sizeDelta;
    return out;
}

bool showsUpright(const World& world) {
    const std::vector<const Canvas*> shown = visibleRootCanvases(world);
    if (shown.empty())
        return false;
    for (const Canvas* c : shown)
        if (!c->hasPortraitLayout())
            return false;
    return true;
}

} // namespace engine::ui

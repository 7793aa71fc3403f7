/*
 * Answers what a player can see or press, from active flags, canvases, canvas groups and alpha. A
 * walk starts from visibleRootCanvases and goes down the children, dropping a whole branch where
 * hidesSubtree says so. The image and text queries look at one object's own components and leave
 * that branch test to the caller.
 */
#include "engine/ui/Visibility.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine::ui {

namespace {

template <class T> const T* firstEnabled(const GameObject& o) {
    for (const T* c : o.getComponents<T>())
        if (c->enabled())
            return c;
    return nullptr;
}

// A nested canvas is shown inside the canvas above it, like any other object.
bool isRootCanvas(const GameObject& o) {
    return !o.parent() || !canvasOf(*o.parent());
}

} // namespace

bool hidesSubtree(const GameObject& o) {
    if (!o.activeInHierarchy())
        return true;
    for (const CanvasGroup* g : o.getComponents<CanvasGroup>())
        if (g->enabled() && g->alpha() <= 0.f)
            return true;
    const auto canvases = o.getComponents<Canvas>();
    // An object without a canvas is not hidden by this test, and one enabled canvas among several
    // is enough to show it.
    return !canvases.empty() && std::none_of(canvases.begin(), canvases.end(),
                                             [](const Canvas* c) { return c->enabled(); });
}

void collectPressableButtons(const GameObject& o, std::vector<const Button*>& out) {
    // Of the objects above the starting one, this sees just their active state; a faded group or
    // disabled canvas up there is not tested here.
    if (hidesSubtree(o))
        return;
    for (const Button* b : o.getComponents<Button>())
        if (b->enabled() && b->isInteractable())
            out.push_back(b);
    for (const auto& child : o.children())
        collectPressableButtons(*child, out);
}

const Image* visibleImage(const GameObject& o) {
    const Image* i = firstEnabled<Image>(o);
    return i && i->color.a > 0.f ? i : nullptr;
}

const Text* visibleText(const GameObject& o, const Text* except) {
    const Text* t = firstEnabled<Text>(o);
    // When the first enabled text is `except` or transparent the result is null; a second text on
    // the same object is not tried.
    return t && t != except && t->color.a > 0.f ? t : nullptr;
}

std::vector<const Canvas*> visibleRootCanvases(const World& world) {
    std::vector<const Canvas*> canvases;
    world.forEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && isRootCanvas(o))
            if (const Canvas* c = firstEnabled<Canvas>(o); c && groupAlpha(o) > 0.f)
                canvases.push_back(c);
        return true;
    });
    // The sort must be stable, or canvases with equal sortingOrder could lose the order they were
    // collected in.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

} // namespace engine::ui

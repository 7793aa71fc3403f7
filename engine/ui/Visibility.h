#pragma once
// What of an interface is visible, one set of rules for every way of showing it (the
// `screen` text, the game window): root canvases (enabled, on active objects, with no
// enabled canvas above them, not faded out) by sortingOrder, ties in hierarchy order; inside
// them, inactive objects, disabled canvases and canvas groups at alpha 0 hide themselves and
// everything below; disabled or fully transparent texts and images are not shown.

#include "engine/EngineFwd.h"

#include <vector>

namespace engine::ui {

// The object's own content is hidden, and everything under it too.
bool hidesSubtree(const GameObject& o);
// Its first enabled image, when not fully transparent.
const Image* visibleImage(const GameObject& o);
// Its first enabled text, when not fully transparent and not `except`.
const Text* visibleText(const GameObject& o, const Text* except = nullptr);
// The buttons a player could press now under `o`, in hierarchy order: shown by these rules,
// enabled and interactable.
void collectPressableButtons(const GameObject& o, std::vector<const Button*>& out);
// The root canvases shown, in drawing order (bottom first).
std::vector<const Canvas*> visibleRootCanvases(const World& world);

} // namespace engine::ui

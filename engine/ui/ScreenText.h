#pragma once
// The visible interface as text, for the scenario command `screen` and the console game.
//
// Root canvases (enabled, on active objects, with no enabled canvas above them) are listed by
// sortingOrder, ties in hierarchy order. Under each, every visible object in hierarchy order,
// two spaces deeper per level:
//
//   [canvas Menu]
//     Panel                  an image, or a plain container with something visible inside
//       "Best: 12"           a text, quoted (\" \\ and \n escaped)
//       Bar fill 0.50        an image with its fill, when of the filled kind or below 1
//       [ ] Play             a button that a press would run; [x] when it would not
//       Music: 0.40 (0..1)   a slider: value (min..max); its parts are not listed
//
// A button's label is its first visible text, which is then not listed again; a text inside
// an image object is listed one level below it. Hidden, and so left out with what is inside:
// inactive objects, disabled canvases, canvas groups at alpha 0. Disabled texts and images,
// and fully transparent ones, are not listed, nor decorations: images that take no touch
// (raycastTarget off), with no fill and no text, listed only for what is inside them. With no
// canvas to show: "(nothing on screen)".

#include "engine/EngineFwd.h"

#include <functional>
#include <string>

namespace engine::ui {

// `reachable`, when given, tells whether a press on a button would reach it (nothing drawn
// over it): a button it refuses is listed [x].
std::string renderScreen(const World& world,
                         const std::function<bool(const Button&)>& reachable = {});

} // namespace engine::ui

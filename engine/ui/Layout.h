#pragma once
// Which layout an interface is drawn in: a screen wider than tall (or square) shows every
// canvas's landscape layout, at the landscape reference size; a screen taller than wide shows
// the portrait layout of each canvas that has one (a `portraitReference`), where an element's
// rect "portrait" place, when its scene gives one, stands in for its anchored position and
// size, the whole scaled by the one factor that fits the reference on the screen (a
// landscape layout's top level instead stretches with the screen's sides). A canvas without a
// portrait layout keeps its landscape one at any shape of screen (a level's heads-up
// display, which wants the phone sideways).
//
// Only the views read this: the game's own state never depends on the screen's shape.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

namespace engine::ui {

class Canvas;

enum class Orientation { Landscape, Portrait };

// Portrait when taller than wide.
Orientation orientationOf(float width, float height);

// The reference size a landscape layout is written for.
inline constexpr Vec2 kLandscapeReference{1920.f, 1080.f};

// How a canvas is laid out on a screen of `orientation`.
struct CanvasLayout {
    Orientation orientation = Orientation::Landscape; // the layout drawn (not the screen's)
    Vec2 reference = kLandscapeReference;
};
CanvasLayout layoutOf(const Canvas& canvas, Orientation screen);

// Where an element sits in a layout: whether it is placed by a rect (otherwise it covers its
// parent or takes a row of its parent's column), and the rect.
struct Placement {
    bool placed = false;
    Vec2 anchoredPosition{0.f};
    Vec2 sizeDelta{0.f};
};
Placement placementOf(const Transform& t, Orientation layout);

// Whether every visible root canvas of the world is drawn upright on a screen taller than
// wide (false when one keeps its landscape layout, or nothing is shown): a page can then show
// the screen upright instead of turning the landscape picture.
bool showsUpright(const World& world);

} // namespace engine::ui

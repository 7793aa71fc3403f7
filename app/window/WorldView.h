#pragma once
// The world from above: orthographic, world x to the right and world z up the window,
// centred on what the player controls (the on-foot player, the car or bike being driven),
// kPixelsPerUnit at zoom 1. Ground, solid colliders as their rotated footprints, trigger
// zones as outlines (car zone blue, bike zone green, others yellow), the player as a cyan
// triangle pointing where it faces, vehicles as oriented rectangles with a notch at the front
// (cyan when driven, red otherwise), enemies as red triangles (a grey cross once dead), and
// the minimap's markers in their own corner. The colours are in Palette.h.

#include "app/window/DrawList.h"
#include "engine/EngineFwd.h"
#include "engine/core/Math.h"

namespace app::window {

struct WindowSize;

class WorldView {
  public:
    static constexpr float kPixelsPerUnit = 8.f;

    void build(const engine::World& world, WindowSize window, DrawList& list);
    // Only the minimap square (over the 3D view), centred as build would be.
    void buildMinimap(const engine::World& world, WindowSize window, DrawList& list);

    float zoom = 1.f;
    void zoomIn() { zoom = std::min(zoom * 1.25f, 8.f); }
    void zoomOut() { zoom = std::max(zoom / 1.25f, 0.25f); }

    // What the view followed in the last build (null when nothing), and where it was.
    const engine::GameObject* followed() const { return followed_; }
    engine::Vec3 centre() const { return centre_; }
    // A world point in window pixels, as the last build placed it.
    Point toScreen(engine::Vec3 p) const;

  private:
    void colliders(const engine::World& world, DrawList& list) const;
    void actors(const engine::World& world, DrawList& list) const;
    // Civilians, pick-ups and helicopters, the mission objects drawn by their own markers.
    void missionObjects(const engine::World& world, DrawList& list) const;
    // The routes walkers and drivers follow, as dotted lines through their waypoints.
    void paths(const engine::World& world, DrawList& list) const;
    void minimap(const engine::World& world, DrawList& list) const;

    const engine::GameObject* followed_ = nullptr;
    engine::Vec3 centre_{0.f};
    float width_ = 0.f, height_ = 0.f;
};

// What the player controls now: the driven car or bike, else the on-foot player, else null.
const engine::GameObject* controlledObject(const engine::World& world);

} // namespace app::window

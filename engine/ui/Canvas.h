#pragma once
// The root of an interface: how its elements are placed (over the screen, in front of a
// camera, or in the world) and where it sorts among the other canvases.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
  public:
    static void describe(meta::TypeBuilder<Canvas>& t);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a screen-space-camera canvas: an object until cameras are components.
    Ref<GameObject> worldCamera;
    // Distance in front of the camera at which a screen-space-camera canvas sits.
    float planeDistance = 100.f;
    int sortingOrder = 0;
    bool pixelPerfect = false;
    float scaleFactor = 1.f;

    // The reference size (width, height) its portrait layout is written for, drawn on a
    // screen taller than wide (engine/ui/Layout.h); [0, 0], the default: none, the landscape
    // layout at any shape of screen. A side of 0 or below is none.
    Vec2 portraitReference() const { return portraitReference_; }
    void setPortraitReference(Vec2 size) { portraitReference_ = size; }
    bool hasPortraitLayout() const {
        return portraitReference_.x > 0.f && portraitReference_.y > 0.f;
    }

    // A point moved onto whole device pixels. Only a pixel-perfect screen-space canvas snaps;
    // others return the point unchanged.
    Vec2 pixelAdjustPoint(Vec2 point) const;

  private:
    Vec2 portraitReference_{0.f, 0.f};
};

// The nearest enabled canvas on `object` or above it, or null.
Canvas* canvasOf(const GameObject& object);

} // namespace engine::ui

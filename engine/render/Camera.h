#pragma once
// A perspective camera. Only what the game reads and steers is kept: the vertical field of
// view, the clip planes, the main-camera lookup and the conversions between screen pixels
// and world points.
//
// Projection: screen pixels run from (0, 0) at the bottom left to (Screen::width(),
// Screen::height()) at the top right; the screen z of a point is its distance in front of
// the camera along its forward axis. A point at depth z lies on a plane whose half height is
// z * tan(fieldOfView / 2) and whose half width is that times width / height. The camera's
// world position and rotation place that plane; its scale is ignored.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine::render {

class Camera : public Component {
  public:
    static void describe(meta::TypeBuilder<Camera>& t);

    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;

    float fieldOfView() const { return fieldOfView_; }
    // Degrees, kept inside (0, 179].
    void setFieldOfView(float degrees);

    // The first enabled camera on an active object tagged "MainCamera"; null when none.
    static Camera* main();

    Vec3 screenToWorldPoint(Vec3 screen) const;
    // A point in the camera's own plane (depth 0) maps to the screen centre.
    Vec3 worldToScreenPoint(Vec3 world) const;

  private:
    float fieldOfView_ = 60.f;
};

} // namespace engine::render

/*
 * Converts between screen pixels and world points, finds the main camera and registers the
 * camera's properties and operations. Both conversions build the frustum anew from the field of
 * view and the run's screen size, so a change to either shows in the next call. They undo each
 * other except at depths near zero, and the clip planes play no part in them.
 */
#include "engine/render/Camera.h"

#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {
Ref<Camera> mainCamera() {
    return Ref<Camera>(Camera::main());
}

struct Frustum {
    float width, height, halfHeightPerDepth, aspect;
};
// The tangent of half the vertical angle gives the half height per metre of depth: at 60 degrees
// it is about 0.577, so a plane 10 metres away reaches about 5.77 above its centre. Screen keeps
// the height at one or more, so the aspect division is defined.
Frustum frustumOf(float fieldOfView) {
    const auto w = static_cast<float>(Screen::width());
    const auto h = static_cast<float>(Screen::height());
    return {w, h, std::tan(fieldOfView * 0.5f * math::kDegToRad), w / h};
}
} // namespace

void Camera::describe(meta::TypeBuilder<Camera>& t) {
    t.computed<bool>(
         "enabled", [](Camera& c) { return c.enabled(); },
         [](Camera& c, bool v) { c.setEnabled(v); })
        .help("the component's own switch; off, the camera draws nothing")
        .property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView)
        .help("vertical field of view in degrees")
        .field("nearClipPlane", &Camera::nearClipPlane)
        .help("the nearest distance it draws, in metres")
        .field("farClipPlane", &Camera::farClipPlane)
        .help("the farthest distance it draws, in metres")
        .staticProperty("main", &mainCamera)
        .help("the camera tagged MainCamera, or null")
        .op("ScreenToWorldPoint", &Camera::screenToWorldPoint)
        .help("the world point at a screen position and a depth")
        .op("WorldToScreenPoint", &Camera::worldToScreenPoint)
        .help("the screen position (and depth) of a world point");
}

void Camera::setFieldOfView(float degrees) {
    // The lower bound keeps the tangent above zero, as worldToScreenPoint divides by it; the upper
    // one stops short of 180 degrees, where the tangent grows without limit.
    fieldOfView_ = std::clamp(degrees, 1e-5f, 179.f);
}

Camera* Camera::main() {
    // A disabled camera is passed over and the search goes on, so a later tagged object can still
    // supply the main camera.
    for (GameObject* o : engine::runWorld().findAllWithTag("MainCamera"))
        for (Camera* c : o->getComponents<Camera>())
            if (c->isActiveAndEnabled())
                return c;
    return nullptr;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Frustum f = frustumOf(fieldOfView_);
    const float halfHeight = screen.z * f.halfHeightPerDepth;
    const float halfWidth = halfHeight * f.aspect;
    // Pixels become -1..1 across the plane, then metres: on a screen 1920 wide, x = 1440 gives
    // 0.5, half of halfWidth to the right of the centre.
    const Vec3 local{(2.f * screen.x / f.width - 1.f) * halfWidth,
                     (2.f * screen.y / f.height - 1.f) * halfHeight, screen.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Frustum f = frustumOf(fieldOfView_);
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // Half sizes this close to zero would give huge or infinite pixels. Points behind the camera
    // do pass: their negative depth makes the half sizes negative, so the result is mirrored about
    // the centre and callers must look at the sign of z.
    if (std::fabs(local.z) < 1e-6f)
        return {f.width * 0.5f, f.height * 0.5f, 0.f};
    const float halfHeight = local.z * f.halfHeightPerDepth;
    const float halfWidth = halfHeight * f.aspect;
    return {(local.x / halfWidth + 1.f) * 0.5f * f.width,
            (local.y / halfHeight + 1.f) * 0.5f * f.height, local.z};
}

} // namespace engine::render

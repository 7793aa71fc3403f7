/*
 * Works out world poses from local ones and turns world-space requests back into local values.
 * Writes to the local pose end in changed(), which marks the transform and its descendants stale;
 * the next world read refreshes it, stale ancestors first. A fresh transform therefore has fresh
 * ancestors, which lets changed() stop early.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::refreshWorldPose() const {
    if (const Transform* p = parent()) {
        const Pose& up = p->worldPose();
        // Scale, then rotate, then offset: under an unrotated parent at x = 10 with scale 2, local
        // x = 3 lands at 16.
        world_.position = up.position + up.rotation * (up.scale * localPosition_);
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        world_.scale = up.scale * localScale_;
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    stale_ = false;
}

void Transform::changed() {
    ++changes_;
    if (watched_) {
        // Done before the stale check, so repeated moves each count; the object itself is passed
        // once until watch() is called again.
        owner_->world().noteWatchedChange(moveListed_ ? nullptr : owner_);
        moveListed_ = true;
    }
    if (stale_)
        return; // its descendants are stale already
    stale_ = true;
    for (const auto& child : owner_->children())
        child->transform().changed();
}

void Transform::setPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    changed();
}

void Transform::setRotation(Quat world) {
    const Transform* p = parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    changed();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 s = lossyScale();
    const Vec3 unrotated = glm::inverse(rotation()) * (world - position());
    // An axis scaled to 0 cannot be inverted; it gives 0 instead of an infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f)
        return;
    setRotation(math::lookRotation(dir, worldUp));
}

} // namespace engine

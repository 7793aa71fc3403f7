/*
 * Stores four inverse-kinematics goals by enum value and exposes them to the type registry.
 * Setters go through slot() and getters through goalOf(), so both apply the same bounds check.
 * Values stay until the next set.
 */
#include "engine/anim/Animator.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

#include <algorithm>

namespace engine::anim {

void Animator::describe(meta::TypeBuilder<Animator>& t) {
    // The SetIKRotation op takes Euler degrees, while GetIKRotation hands back the stored
    // quaternion.
    t.computed<bool>(
         "enabled", [](Animator& a) { return a.enabled(); },
         [](Animator& a, bool v) { a.setEnabled(v); })
        .op("SetIKPositionWeight", &Animator::setIKPositionWeight)
        .op("SetIKRotationWeight", &Animator::setIKRotationWeight)
        .op("SetIKPosition", &Animator::setIKPosition)
        .op("SetIKRotation", &Animator::setIKRotationEuler)
        .op("GetIKPositionWeight", &Animator::ikPositionWeight)
        .op("GetIKRotationWeight", &Animator::ikRotationWeight)
        .op("GetIKPosition", &Animator::ikPosition)
        .op("GetIKRotation", &Animator::ikRotation);
}

IKGoal* Animator::slot(AvatarIKGoal goal) {
    // Casting to an unsigned type turns a negative enum value into a huge index, so one comparison
    // rejects both ends.
    const auto i = static_cast<std::size_t>(goal);
    return i < goals_.size() ? &goals_[i] : nullptr;
}

const IKGoal& Animator::goalOf(AvatarIKGoal goal) const {
    // Shared fallback for a goal out of range: zero weights and identity rotation. Being static,
    // it can be returned by reference.
    static const IKGoal none{};
    const auto i = static_cast<std::size_t>(goal);
    return i < goals_.size() ? goals_[i] : none;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    if (IKGoal* g = slot(goal))
        g->positionWeight = std::clamp(weight, 0.f, 1.f);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    if (IKGoal* g = slot(goal))
        g->rotationWeight = std::clamp(weight, 0.f, 1.f);
}

void Animator::setIKPosition(AvatarIKGoal goal, Vec3 position) {
    if (IKGoal* g = slot(goal))
        g->position = position;
}

void Animator::setIKRotation(AvatarIKGoal goal, Quat rotation) {
    // Normalized on entry, so readers get a unit rotation.
    if (IKGoal* g = slot(goal))
        g->rotation = glm::normalize(rotation);
}

void Animator::setIKRotationEuler(AvatarIKGoal goal, Vec3 degrees) {
    setIKRotation(goal, math::fromEuler(degrees));
}

} // namespace engine::anim

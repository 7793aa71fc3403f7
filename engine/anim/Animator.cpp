/*
 * Keeps an inverse-kinematics goal per limb and offers its setters and getters to the meta layer
 * by name. Writes find their limb through slot(), which gives null outside the array, so a bad
 * limb changes nothing. Reads go through goalOf(), which answers a bad limb with a default goal.
 * Weights and rotations are adjusted when stored, so a getter may return something other than what
 * was passed.
 */
#include "engine/anim/Animator.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

#include <algorithm>

namespace engine::anim {

// SetIKRotation is bound to the Euler setter while GetIKRotation returns the stored quaternion, so
// a caller does not read back the form it wrote.
void Animator::describe(meta::TypeBuilder<Animator>& t) {
    t.computed<bool>(
         "enabled", [](Animator& a) { return a.enabled(); },
         [](Animator& a, bool v) { a.setEnabled(v); })
        .help("the component's own switch; off, no inverse-kinematics pass runs on its object")
        .op("SetIKPositionWeight", &Animator::setIKPositionWeight)
        .help("how much the limb given is pulled to its goal position, 0 to 1")
        .op("SetIKRotationWeight", &Animator::setIKRotationWeight)
        .help("how much the limb given is turned to its goal rotation, 0 to 1")
        .op("SetIKPosition", &Animator::setIKPosition)
        .help("the world position the limb given reaches for")
        .op("SetIKRotation", &Animator::setIKRotationEuler)
        .help("the rotation, Euler degrees, the limb given turns to")
        .op("GetIKPositionWeight", &Animator::ikPositionWeight)
        .help("the limb given's position weight, 0 to 1")
        .op("GetIKRotationWeight", &Animator::ikRotationWeight)
        .help("the limb given's rotation weight, 0 to 1")
        .op("GetIKPosition", &Animator::ikPosition)
        .help("the limb given's goal position")
        .op("GetIKRotation", &Animator::ikRotation)
        .help("the limb given's goal rotation");
}

IKGoal* Animator::slot(AvatarIKGoal goal) {
    // A negative value becomes a huge index here, so the one comparison below catches both ends.
    const auto i = static_cast<std::size_t>(goal);
    return i < goals_.size() ? &goals_[i] : nullptr;
}

const IKGoal& Animator::goalOf(AvatarIKGoal goal) const {
    // Static because a reference to it is returned and must outlive the call; its weights are 0,
    // so it asks for no pull.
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
    // Stored at unit length; glm turns a zero-length quaternion into the identity.
    if (IKGoal* g = slot(goal))
        g->rotation = glm::normalize(rotation);
}

void Animator::setIKRotationEuler(AvatarIKGoal goal, Vec3 degrees) {
    setIKRotation(goal, math::fromEuler(degrees));
}

} // namespace engine::anim

#pragma once
// The animator, as far as the game drives it: inverse-kinematics goals for the hands and
// feet. Nothing is solved here; the goals (position, rotation and their weights) are stored
// and kept until changed, so they can be read back.
//
// The inverse-kinematics pass is the onAnimatorIK(layer) hook of the components on the
// animator's object, which the world runs in frame step 8, right after late update; those
// components set goals here.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <array>

namespace engine::anim {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct IKGoal {
    Vec3 position{0.f};
    Quat rotation = math::identity();
    float positionWeight = 0.f; // 0..1
    float rotationWeight = 0.f; // 0..1
};

class Animator : public Component {
  public:
    static void describe(meta::TypeBuilder<Animator>& t);

    // Weights are clamped into 0..1; a goal outside the enum is ignored.
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    void setIKPosition(AvatarIKGoal goal, Vec3 position);
    void setIKRotation(AvatarIKGoal goal, Quat rotation);
    // The same, from Euler angles in degrees (how scenarios and bindings pass rotations).
    void setIKRotationEuler(AvatarIKGoal goal, Vec3 degrees);

    float ikPositionWeight(AvatarIKGoal goal) const { return goalOf(goal).positionWeight; }
    float ikRotationWeight(AvatarIKGoal goal) const { return goalOf(goal).rotationWeight; }
    Vec3 ikPosition(AvatarIKGoal goal) const { return goalOf(goal).position; }
    Quat ikRotation(AvatarIKGoal goal) const { return goalOf(goal).rotation; }
    const IKGoal& goalOf(AvatarIKGoal goal) const;

  private:
    IKGoal* slot(AvatarIKGoal goal);
    std::array<IKGoal, 4> goals_{};
};

} // namespace engine::anim

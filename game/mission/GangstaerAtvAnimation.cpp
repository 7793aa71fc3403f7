/*
 * This holds a rider's hands and feet on the points of a vehicle through the animator's inverse
 * kinematics. start fetches the animator, and each onAnimatorIK pass either gives all four limbs
 * full weight and passes their targets to pin, or releases the right hand.
 */
#include "game/mission/GangstaerAtvAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/meta/TypeBuilder.h"

namespace game {

namespace {

using engine::anim::AvatarIKGoal;

// Sets only the target, not the weight, which is the caller's part. A limb without a point keeps
// the target it had.
void pin(engine::anim::Animator& a, AvatarIKGoal goal,
         const engine::Ref<engine::GameObject>& point) {
    if (!point)
        return;
    a.setIKPosition(goal, point->transform().position());
    a.setIKRotation(goal, point->transform().rotation());
}

} // namespace

void IKPoint::describe(engine::meta::TypeBuilder<IKPoint>& t) {
    t.field("rightHand", &IKPoint::rightHand)
        .help("the handlebar point the right hand is pinned to")
        .field("leftHand", &IKPoint::leftHand)
        .help("the handlebar point the left hand is pinned to")
        .field("rightFoot", &IKPoint::rightFoot)
        .help("the footrest the right foot is pinned to")
        .field("leftFoot", &IKPoint::leftFoot)
        .help("the footrest the left foot is pinned to");
}

void GangstaerAtvAnimation::start() {
    // Replaces any animator set in the scene with the one on this object.
    animator = gameObject().getComponent<engine::anim::Animator>();
}

void GangstaerAtvAnimation::onAnimatorIK(int /*layer*/) {
    engine::anim::Animator* a = animator.get();
    if (!a)
        return;
    // Only the right hand's weights are written here; this branch does not touch those of the
    // other three limbs.
    if (!ikActive) {
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 0.f);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, 0.f);
        return;
    }
    // A weight of 1 puts a limb fully on its target and 0 leaves it to the animation. They are set
    // again on every active pass, which also restores the right hand after a release.
    for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot,
                           AvatarIKGoal::LeftFoot}) {
        a->setIKPositionWeight(g, 1.f);
        a->setIKRotationWeight(g, 1.f);
    }
    pin(*a, AvatarIKGoal::LeftHand, IKPoints.leftHand);
    pin(*a, AvatarIKGoal::RightHand, IKPoints.rightHand);
    pin(*a, AvatarIKGoal::RightFoot, IKPoints.rightFoot);
    pin(*a, AvatarIKGoal::LeftFoot, IKPoints.leftFoot);
}

void GangstaerAtvAnimation::describe(engine::meta::TypeBuilder<GangstaerAtvAnimation>& t) {
    t.field("ikActive", &GangstaerAtvAnimation::ikActive)
        .help("all four limbs pinned; off, the right hand is let go")
        .field("animator", &GangstaerAtvAnimation::animator)
        .help("the rider's animator, posed in each inverse-kinematics pass")
        .field("IKPoints", &GangstaerAtvAnimation::IKPoints)
        .help("the points the limbs are pinned to");
}

} // namespace game

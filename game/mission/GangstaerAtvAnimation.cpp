/*
 * Drives the rider's limbs from the animator's inverse-kinematics callback: start() finds the
 * animator, and each pass with ikActive set gives the four goals full weight and then moves them
 * to their IKPoint objects.
 */
#include "game/mission/GangstaerAtvAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/meta/TypeBuilder.h"

namespace game {

namespace {

using engine::anim::AvatarIKGoal;

// The point's pose is read anew on each pass, so the limb follows it as the vehicle moves; an
// unset point leaves the goal's target unwritten.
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
        .field("leftHand", &IKPoint::leftHand)
        .field("rightFoot", &IKPoint::rightFoot)
        .field("leftFoot", &IKPoint::leftFoot);
}

void GangstaerAtvAnimation::start() {
    animator = gameObject().getComponent<engine::anim::Animator>();
}

void GangstaerAtvAnimation::onAnimatorIK(int /*layer*/) {
    engine::anim::Animator* a = animator.get();
    if (!a)
        return;
    if (!ikActive) {
        // Weight 0 hands the right hand back to the animation; the weights of the other three
        // goals are not touched on this path.
        a->setIKPositionWeight(AvatarIKGoal::RightHand, 0.f);
        a->setIKRotationWeight(AvatarIKGoal::RightHand, 0.f);
        return;
    }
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
        .field("animator", &GangstaerAtvAnimation::animator)
        .field("IKPoints", &GangstaerAtvAnimation::IKPoints);
}

} // namespace game

/*
 * Enters the animation enum and classes into the caller's registry, each under a string equal to
 * its C++ name, so that data and scripts can refer to them by name.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::anim {

void registerTypes(meta::Registry& registry) {
    registry.addEnum<AvatarIKGoal>("AvatarIKGoal", {{"LeftFoot", AvatarIKGoal::LeftFoot},
                                                    {"RightFoot", AvatarIKGoal::RightFoot},
                                                    {"LeftHand", AvatarIKGoal::LeftHand},
                                                    {"RightHand", AvatarIKGoal::RightHand}});
    // Registered ahead of Animation, whose clips field holds values of this type.
    registry.add<AnimationClip>("AnimationClip");
    registry.add<Animation>("Animation");
    registry.add<Animator>("Animator");
}

} // namespace engine::anim

#pragma once

namespace engine::meta {
class Registry;
}

namespace engine::anim {

// Animation, AnimationClip, Animator and AvatarIKGoal.
void registerTypes(meta::Registry& registry);

} // namespace engine::anim

#pragma once

#include "engine/EngineFwd.h"

namespace engine::anim {

// Animation, AnimationClip, Animator and AvatarIKGoal.
void registerTypes(meta::Registry& registry);

} // namespace engine::anim

#pragma once
// Registers the tween engine's types: the Ease and LoopType enums, by name, so scene files
// can set a component's easing and loop type fields.

#include "engine/EngineFwd.h"

namespace engine::tween {

void registerTypes(meta::Registry& registry);

} // namespace engine::tween

#pragma once

#include "engine/EngineFwd.h"

namespace engine::input {

// The Input and Application statics, KeyCode and RuntimePlatform.
void registerTypes(meta::Registry& registry);

} // namespace engine::input

#pragma once

#include "engine/EngineFwd.h"

namespace kits::touch {

// TouchButton, TouchJoystick, TouchPad.
void registerTypes(engine::meta::Registry& registry);

} // namespace kits::touch

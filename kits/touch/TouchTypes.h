#pragma once

namespace engine::meta {
class Registry;
}

namespace kits::touch {

// TouchButton, TouchJoystick, TouchPad.
void registerTypes(engine::meta::Registry& registry);

} // namespace kits::touch

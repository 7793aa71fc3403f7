#pragma once

#include "engine/EngineFwd.h"

namespace kits::shooter {
// The first-person shooter kit's components: player character and its headless motor, weapon
// rack and weapons, enemy characters with their AI and attack, NPC registry and health display.
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::shooter

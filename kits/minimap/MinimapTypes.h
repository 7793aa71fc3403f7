#pragma once

#include "engine/EngineFwd.h"

namespace kits::minimap {
// Registers the minimap kit: "Minimap", "MinimapMarker".
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::minimap

#pragma once

namespace engine::meta {
class Registry;
}

namespace kits::minimap {
// Registers the minimap kit: "Minimap", "MinimapMarker".
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::minimap

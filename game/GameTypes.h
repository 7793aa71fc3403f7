#pragma once

namespace engine::meta {
class Registry;
}

namespace game {
// Registers every game type with the registry: the game layer's explicit list.
void registerGameTypes(engine::meta::Registry& registry);
} // namespace game

#pragma once

namespace engine::meta {
class Registry;
}

namespace game {
// The level runtime's types: its enum, records and components.
void registerLevelTypes(engine::meta::Registry& registry);
} // namespace game

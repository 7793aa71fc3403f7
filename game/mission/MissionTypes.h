#pragma once

namespace engine::meta {
class Registry;
}

namespace game {
// The mission objects' components, each under its class name.
void registerMissionTypes(engine::meta::Registry& registry);
} // namespace game

#pragma once

namespace engine::meta {
class Registry;
}

namespace kits::vehicles {
// Registers the vehicle kit: "CarController", "BikeController", "AIDriver", "FollowCamera".
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::vehicles

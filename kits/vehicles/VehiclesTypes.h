#pragma once

#include "engine/EngineFwd.h"

namespace kits::vehicles {
// Registers the vehicle kit: "CarController", "BikeController", "AIDriver", "FollowCamera".
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::vehicles

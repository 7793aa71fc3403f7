#pragma once

#include "engine/EngineFwd.h"

namespace game {
// The mission objects' components, each under its class name.
void registerMissionTypes(engine::meta::Registry& registry);
} // namespace game

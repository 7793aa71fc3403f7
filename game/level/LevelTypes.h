#pragma once

#include "engine/EngineFwd.h"

namespace game {
// The level runtime's types: its enum, records and components.
void registerLevelTypes(engine::meta::Registry& registry);
} // namespace game

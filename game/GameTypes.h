#pragma once

#include "engine/EngineFwd.h"

namespace game {
// Registers every game type with the registry: the game layer's explicit list.
void registerGameTypes(engine::meta::Registry& registry);
} // namespace game

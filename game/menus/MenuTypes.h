#pragma once

#include "engine/EngineFwd.h"

namespace game {
// Registers the menu screens' types, and the start-up scene's consent dialogs.
void registerMenuTypes(engine::meta::Registry& registry);
} // namespace game

#pragma once

#include "engine/EngineFwd.h"

namespace kits::analytics {
// Registers the analytics stand-in ("Analytics").
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::analytics

#pragma once

#include "engine/EngineFwd.h"

namespace kits::ads {
// Registers the ad SDK stand-in ("AdSdk") for scenarios and the console.
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::ads

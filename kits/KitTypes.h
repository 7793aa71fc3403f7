#pragma once

#include "engine/EngineFwd.h"

namespace kits {
// Registers the types of every kit (vehicles, shooter, ads, analytics, device...).
void registerKitTypes(engine::meta::Registry& registry);
} // namespace kits

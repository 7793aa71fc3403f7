#pragma once

#include "engine/EngineFwd.h"

namespace kits::device {
// Registers the device stand-in: "Device" and the "DevicePlatform" enumeration.
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::device

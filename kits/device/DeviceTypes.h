#pragma once

namespace engine::meta {
class Registry;
}

namespace kits::device {
// Registers the device stand-in: "Application" and the "Platform" enumeration.
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::device

#pragma once

namespace engine::meta {
class Registry;
}

namespace kits::ads {
// Registers the ad SDK stand-in ("AdSdk") for scenarios and the console.
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::ads

#pragma once

namespace engine::meta {
class Registry;
}

namespace kits {
// Registers the types of every kit (vehicles, shooter, ads, analytics, device...).
void registerKitTypes(engine::meta::Registry& registry);
} // namespace kits

#pragma once

namespace engine::meta {
class Registry;
}

namespace kits::analytics {
// Registers the analytics stand-in ("Analytics").
void registerTypes(engine::meta::Registry& registry);
} // namespace kits::analytics

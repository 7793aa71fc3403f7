/*
 * Declares the call that registers the path kit's component type.
 */
#pragma once

namespace engine::meta {
class Registry;
}

namespace kits::path {
void registerTypes(engine::meta::Registry& registry);
}

/*
 * Declares the call that registers the path kit's types.
 */
#pragma once

#include "engine/EngineFwd.h"

namespace kits::path {
void registerTypes(engine::meta::Registry& registry);
}

#pragma once
// The kit's callbacks to the game use the engine's signal (engine/core/Signal.h): typed
// listeners under scoped connections. The kit never names the game's classes.

#include "engine/core/Signal.h"

namespace kits::shooter {

using engine::Connection;
template <class... Args> using Signal = engine::Signal<Args...>;

} // namespace kits::shooter

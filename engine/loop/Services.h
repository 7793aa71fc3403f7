#pragma once

#include "engine/EngineFwd.h"

namespace engine {

// Adds the engine's service systems to a run (input, physics, tweens, audio), in the order
// the frame drives them. The app calls it for every run; tests add only what they need.
void installServices(Engine& engine);
} // namespace engine

#pragma once
// Registers the presentation components and records: menu tweens, coin and sprite
// animations, the cutscene camera, the daily bonus's records and time keeper, the rate-us
// dialog.

#include "engine/EngineFwd.h"

namespace game {

void registerPresentationTypes(engine::meta::Registry& r);

} // namespace game

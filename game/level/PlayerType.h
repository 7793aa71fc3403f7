#pragma once
// The player's mode in a level stage: on foot with guns, driving the kept car or riding the
// kept bike. The numbers are the ones scene files and the level data use.

#include <cstdint>

namespace game {

enum class PlayerType : std::int32_t { Shooter = 0, Car = 1, Bike = 2 };

} // namespace game

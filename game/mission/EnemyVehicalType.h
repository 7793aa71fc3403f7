#pragma once

#include <cstdint>

namespace game {

// The kind of enemy vehicle a pursuit object sits on; it chooses what follows the stop.
enum class EnemyVehicalType : std::int32_t { Car = 0, ATV = 1, Helecopter = 2, Bike = 3 };

} // namespace game

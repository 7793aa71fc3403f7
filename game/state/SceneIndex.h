#pragma once
// The build indices of the game's scenes, one table for every screen that routes to another.
// A scene's index is its position in content/build.json; keep the two in the same order.

namespace game::scenes {

inline constexpr int startUp = 0;
inline constexpr int mainMenu = 1;
inline constexpr int levelSelection = 2;
inline constexpr int bikeSelection = 3;
inline constexpr int carSelection = 4;
inline constexpr int weaponSelection = 5;
inline constexpr int gameplay = 6;

} // namespace game::scenes

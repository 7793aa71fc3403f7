#pragma once
// The build indices of the game's scenes, one name for every screen that routes to another.
// The numbers are the files' places in content/build.json (BuildTable.h is written from it
// at configure time), so the build table is the one list of scene numbers: reordering it
// renumbers these, and a file missing from it fails to compile.

#include "game/state/BuildTable.h"

#include <string_view>

namespace game::scenes {

consteval int numberOf(std::string_view file) {
    for (std::size_t i = 0; i < buildTable.size(); ++i)
        if (buildTable[i] == file)
            return static_cast<int>(i);
    throw "the scene is not in content/build.json";
}

inline constexpr int startUp = numberOf("scenes/0_startup.json");
inline constexpr int mainMenu = numberOf("scenes/1_mainmenu.json");
inline constexpr int levelSelection = numberOf("scenes/2_levelselection.json");
inline constexpr int bikeSelection = numberOf("scenes/3_bikeselection.json");
inline constexpr int carSelection = numberOf("scenes/4_carselection.json");
inline constexpr int weaponSelection = numberOf("scenes/5_weaponselection.json");
inline constexpr int gameplay = numberOf("scenes/6_gameplay.json");

} // namespace game::scenes

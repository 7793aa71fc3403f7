#pragma once
// The `screen` text: a line naming the active scene, then the visible interface as the
// widget renderer writes it.

#include <string>

namespace app {
class GameApp;
}

namespace app::scenario {

// [scene 1 "MainMenu"]
// [canvas Menu]
//   [ ] Play
std::string screenText(GameApp& app);

} // namespace app::scenario

#pragma once
// Where a press lands: a finger on a button's place meets the topmost thing drawn there, as
// the game window lays the interface out. An overlay or a dialog over the button (its
// backdrop, a loading screen) takes the press, and the button is not reached.

#include "app/window/InterfaceView.h"
#include "engine/EngineFwd.h"

#include <optional>
#include <string>

namespace app::scenario {

// The interface as laid out now; build a new one after frames have run.
class PressReach {
  public:
    explicit PressReach(const engine::World& world);
    // What covers the middle of `button`, described for the player ("LoadScreen
    // (/Loading/LoadScreen) showing \"Loading...\""), or nothing when a press there reaches
    // it (or it is not laid out on a screen canvas, so nothing can be over it).
    std::optional<std::string> coverOf(const engine::ui::Button& button) const;

  private:
    window::InterfaceView view_;
};

} // namespace app::scenario

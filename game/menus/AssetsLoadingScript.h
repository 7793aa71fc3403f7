#pragma once
// The start-up scene's disclaimer and loading bar: after half a second the bar fills at a fixed
// rate, paced by time alone, and the main menu is loaded when it is full.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/sched/Routine.h"
#include "engine/ui/Image.h"

namespace game {

class AssetsLoadingScript : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> FillBar;

    void start() override;
    void StartDisclaimer();
    void StartLoading();
    void barset();
    engine::Routine Start_Disclaimer();

    static void describe(engine::meta::TypeBuilder<AssetsLoadingScript>& t);

    static constexpr float kStep = 0.0045f;         // fill added per step
    static constexpr float kStepInterval = 0.01f;   // seconds of game time between steps
    static constexpr float kDisclaimerPause = 0.5f; // before the bar starts
};

} // namespace game

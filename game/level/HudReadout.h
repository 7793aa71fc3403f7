#pragma once
// On the HUD: what a player needs to read at a glance, written each frame from the level
// controller and the on-foot weapon rack. The gun in hand (its name, the cartridges in the
// magazine and in reserve, shown only on foot), the time left when the level has a limit
// (red in its last 15 s), and the objective's progress ("1 / 2 robbers", from the level's
// objective count and what is still needed; hidden for a level without a unit). The same
// progress line goes onto the result panels, so a finished level tells how far it got. The
// kill counter is hidden in a level that counts none (a tutorial's "0 / 0" tells nothing).

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace game {

class HudReadout : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ammoPanel; // shown only while on foot
    engine::Ref<engine::ui::Text> weaponText;
    engine::Ref<engine::ui::Text> ammoText;
    engine::Ref<engine::GameObject> timePanel; // shown only when the level has a limit
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<engine::GameObject> progressPanel; // shown only when the level names a unit
    // Every text that shows the progress line: the HUD's and the result panels'.
    std::vector<engine::Ref<engine::ui::Text>> progressTexts;
    engine::Ref<engine::GameObject> killPanel; // hidden when the level has nothing to count
    float warningTime = 15.f;                  // seconds left from which the time shows red

    void update() override;

    // "1:05" for 65 seconds; never below "0:00".
    static std::string clockText(float seconds);

    static void describe(engine::meta::TypeBuilder<HudReadout>& t);

  private:
    void showWeapon();
    void showTime();
    void showProgress();
    void showKills();
};

} // namespace game

#pragma once
// The on-foot player of the shooter kit: hit points, death, the restarting flag the input
// layer checks, and the crosshair image the crosshair probe colours.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <string>

namespace kits::shooter {

class PlayerCharacter : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<PlayerCharacter>& t);

    float hitPoints = 100.f;
    float maximumHitPoints = 100.f;
    bool dead = false;
    // True while the player's restart is in progress; input is ignored meanwhile.
    bool restarting = false;
    engine::Ref<engine::ui::Image> crosshairImage;
    std::string crosshairSprite;

    // Lowers the hit points (never below 0); the first time they reach 0 the player dies
    // and the kit's listeners hear it once. A dead player takes no more damage.
    void ApplyDamage(float amount, engine::Ref<engine::GameObject> attacker, bool melee);
    // Crosshair sprite, red over an enemy and white otherwise.
    void UpdateCrosshair(bool enemyDetected);

    // The crosshair is the on-foot gun's: its image shows while the character is up and goes
    // with it (at the wheel, on the bike). Its object's own flag stays the level's to switch.
    void onEnable() override;
    void onDisable() override;

    // Who hit the player last, and whether it was a melee blow.
    engine::Ref<engine::GameObject> lastAttacker;
    bool lastHitWasMelee = false;

  private:
    void die();
};

} // namespace kits::shooter

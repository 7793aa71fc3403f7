#pragma once
// HUD set-up of the level scene: the health bar that follows the shooter kit's health
// display, and the crosshair that turns red over an enemy.

#include "engine/EngineFwd.h"
#include "engine/meta/Registry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

namespace game {

class SetPlayerHealth : public engine::Component {
  public:
    engine::Ref<engine::ui::Image> healthbar; // may be empty
    engine::Ref<kits::shooter::HealthDisplay> ht;

    void start() override;
    void update() override;

    static void describe(engine::meta::TypeBuilder<SetPlayerHealth>& t);
};

class ChangeCrossHair : public engine::Component {
  public:
    static constexpr int kEnemyLayer = 13;

    engine::Ref<kits::shooter::PlayerCharacter> playerCharacter;
    float DetectorLength = 20000.f;
    bool isEnemyDetected = false;
    engine::physics::RaycastHit raycastHit;
    engine::Ref<engine::GameObject> myCamera; // the object carrying the player's camera

    void update() override;

    static void describe(engine::meta::TypeBuilder<ChangeCrossHair>& t);
};

} // namespace game

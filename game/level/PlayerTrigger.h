#pragma once
// A zone in the level that offers a vehicle: standing in it shows that vehicle's button. The
// zone the player stands in is shared by all zones (one at a time), so taking the vehicle can
// hide the zone and returning to foot can bring it back.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "game/level/PlayerType.h"

namespace game {

class PlayerTrigger : public engine::Component {
  public:
    PlayerType playerType = PlayerType::Car; // the mode this zone offers

    // The zone the player is standing in, or null; belongs to the run.
    static PlayerTrigger* currentTrigger();
    static void setCurrentTrigger(PlayerTrigger* zone);

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::meta::TypeBuilder<PlayerTrigger>& t);
};

} // namespace game

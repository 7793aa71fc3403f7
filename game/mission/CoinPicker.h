#pragma once
// A coin dropped in the street: touched by the player it counts one collected coin (paid by
// the level controller when its HUD travel ends) and plays the coin sound; left alone it is
// removed after `autoVanishTime` seconds of game time from its enabling, picked up or not.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

namespace game {

class CoinPicker : public engine::Component {
  public:
    bool once = false;
    float autoVanishTime = 15.f;

    void onEnable() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::meta::TypeBuilder<CoinPicker>& t);
};

} // namespace game

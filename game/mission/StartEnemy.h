#pragma once
// On the parent of a group of on-foot enemies: once the player (on the bike while it is out,
// else on foot) comes within 50 units, every active enemy of the group starts hunting and
// attacking, and this component switches itself off.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class StartEnemy : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Player;     // the level controller's PlayerMain
    engine::Ref<engine::GameObject> PlayerBike; // the level's bike
    bool starthunt = false;

    void onEnable() override;
    void update() override;

    bool CalculateDistance(engine::Ref<engine::GameObject> disFrom) const;
    void StartHunt();

    static void describe(engine::meta::TypeBuilder<StartEnemy>& t);
};

} // namespace game

#pragma once
// On the level controller's object: brings the level's bike into play beside the current
// level's spawn point, on whichever side is free, and then presses the bike "enter" button.

#include "engine/EngineFwd.h"
#include "engine/meta/Registry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Ref.h"
#include "game/level/BikeStage.h"

namespace game {

class BikeSpawn : public BikeStarter {
  public:
    float BikeDistance = 0.f;             // width of the side clearance test, in world units
    engine::physics::RaycastHit HitRight; // the last right-side test
    engine::physics::RaycastHit HitLeft;  // the last left-side test
    engine::Ref<engine::ui::Button> enterbtn;

    void StartSpawn() override;
    void Spawn();
    // Places `Vehical` a quarter of `dis` to the free side of the spawn point, 1 unit below
    // and 2 ahead of it; does nothing when both sides are blocked. `height` has no effect.
    void placeBike(float dis, float height, engine::Ref<engine::GameObject> Vehical);

    static void describe(engine::meta::TypeBuilder<BikeSpawn>& t);
};

} // namespace game

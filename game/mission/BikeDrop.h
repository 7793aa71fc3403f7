#pragma once
// The level bike's riding presentation: the bike camera, the rider model and the on-screen
// bike controls. Enabling the bike object brings them up; `Act` mounts (with a lock against a
// second request while the first settles); `BikeExitbtn` and `GetOut` take them down and then
// switch the bike itself off until it is spawned again.

#include "engine/meta/Registry.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "game/level/BikeStage.h"

#include <vector>

namespace game {

class BikeDrop : public BikeDismounter {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Fields in the order the scene files know them. Transforms are held as their objects.
    std::vector<ObjectRef> BikeRider; // only the first rider is switched
    ObjectRef BikeCamera;
    ObjectRef getOutPosition; // made at start-up when the scene gives none
    ObjectRef bikeenter;      // switched off when the player gets off
    bool opened = false;      // the player is on the bike
    float waitTime = 1.f;     // seconds of game time the mount lock holds
    bool temp = false;        // the mount lock
    ObjectRef VehcileControls;

    void start() override;
    void onEnable() override;

    void GetIn();
    engine::Routine Act();
    void BikeExitbtn() override;
    void GetOut();
    engine::Routine In();
    engine::Routine Out();

    static void describe(engine::meta::TypeBuilder<BikeDrop>& t);

  private:
    engine::GameObject* firstRider() const;
};

} // namespace game

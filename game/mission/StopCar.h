#pragma once
// Stops a scripted vehicle (`Player`) once `target` comes within `Dis`; the helicopter variant
// also turns the vehicle to the target and shows its muzzle flash every 2 s from then on.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class StopCar : public engine::Component {
  public:
    engine::Ref<engine::GameObject> target;
    float Dis = 20.f;
    engine::Ref<engine::GameObject> Player; // the vehicle to stop
    bool isStop = false;
    bool IsCar = false;
    bool isHelicopter = false;
    engine::Ref<engine::GameObject> flush;

    void update() override;
    void ShootGunHelicopter();

    static void describe(engine::meta::TypeBuilder<StopCar>& t);
};

} // namespace game

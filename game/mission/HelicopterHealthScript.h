#pragma once
// A helicopter's hit points, on the helicopter model below the vehicle object. Shots reach it
// through the shooter kit's damage receiver. Used up, it is destroyed once: the vehicle goes,
// the wreck falls and burns, and 3 s later the kill is reported to the level controller and
// to the wave counter; the wreck is removed 4 s after the destruction.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "kits/shooter/Damageable.h"

namespace game {

class HelicopterHealthScript : public engine::Component, public kits::shooter::Damageable {
  public:
    float helicopterHealth = 200.f;
    bool helicopterDestroy = false;
    engine::Ref<engine::GameObject> Explosion;
    engine::Ref<engine::GameObject> flush; // muzzle flash

    void update() override;

    void ApplyDamadge(float damadge);
    void stratFlush();
    void WaitToDestroy();
    void WaitToDestroyFlush();

    // The shooter kit's hits.
    void takeHit(float amount) override { ApplyDamadge(amount); }
    std::optional<float> hitPointsLeft() const override { return helicopterHealth; }
    bool isDead() const override { return helicopterDestroy; }

    static void describe(engine::meta::TypeBuilder<HelicopterHealthScript>& t);

  private:
    void destroyHelicopter();
    engine::Routine removeWreck();
};

} // namespace game

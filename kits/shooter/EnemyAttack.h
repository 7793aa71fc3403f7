#pragma once
// An enemy's blows: while its AI's attack is on and the living player is within reach, one
// blow of `damage` every `interval` seconds of game time, the first one after a full interval.
// No blow goes through a building; a shot (not a melee blow) goes through no other solid
// body either, such as a stopped vehicle between the gunman and the player.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

namespace kits::shooter {

class EnemyAttack : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<EnemyAttack>& t);

    float damage = 5.f;
    float interval = 1.f;
    float range = 30.f;
    bool melee = false;

    void update() override;

  private:
    bool bodyInTheLineOfFire(const engine::GameObject& player) const;

    engine::Ref<EnemyAI> ai_; // the object's own, looked up once: this runs every frame
    float sinceLastBlow_ = 0.f;
};

} // namespace kits::shooter

#pragma once
// An enemy character's damage component: its hit points and its death. While disabled (a
// gangster still riding its vehicle) it takes no damage. Running out of hit points kills
// the enemy once; a death as a ragdoll is reported once per character as well.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

namespace kits::shooter {

class EnemyCharacter : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<EnemyCharacter>& t);

    float hitPoints = 100.f;
    // Going limp on death (the usual case); a character without a ragdoll just dies.
    bool ragdollOnDeath = true;
    bool dead = false;
    bool ragdolled = false;
    engine::Ref<NpcRegistry> npcRegistry; // the registry it joins at start, if any

    void start() override;
    void onDestroy() override;

    void ApplyDamage(float amount, engine::Ref<engine::GameObject> attacker, bool melee);
    // Goes limp: reported the first time only; kills the character if it was alive.
    void BecomeRagdoll();

  private:
    void die();
    void stopFighting();
};

} // namespace kits::shooter

#pragma once
// An enemy's will to fight: whether it hunts the player, and whether its attack is on. The
// level's trigger sets the hunt flag and then starts the attack (AttackInBetween); the
// enemy's attack component deals the blows while the attack is on.

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::meta {
template <class T> class TypeBuilder;
}

namespace kits::shooter {

class PlayerCharacter;

class EnemyAI : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<EnemyAI>& t);

    bool huntPlayer = false;
    bool attacking = false;
    // The player fought; at start, the registry's player when unset.
    engine::Ref<PlayerCharacter> playerCharacter;

    void start() override;
    // Starts the attack on the player: hunting from now on, blows dealt by the attack
    // component. Does nothing for a dead enemy.
    void AttackInBetween();
    // Ends the attack; the hunt flag is kept.
    void StopAttack();

    PlayerCharacter* target();
};

} // namespace kits::shooter

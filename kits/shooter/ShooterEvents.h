#pragma once
// The shooter kit's moments that the game's level controller reacts to: an enemy's hit
// points running out, an enemy going down as a ragdoll, the on-foot player dying. The kit
// cannot name the game's classes, so the game connects here and keeps the connections; the
// hub belongs to the run (engine singletons), so a restart starts with no listeners.

#include "engine/EngineFwd.h"
#include "kits/shooter/Signal.h"

namespace kits::shooter {

class ShooterEvents {
  public:
    // The object is the character concerned (the enemy, or the player).
    using Event = Signal<engine::GameObject&>;

    Event onEnemyDied;
    Event onEnemyRagdoll;
    Event onPlayerDied;

    // The hub of the running engine.
    static ShooterEvents& current();

    void enemyDied(engine::GameObject& enemy) { onEnemyDied.emit(enemy); }
    void enemyRagdoll(engine::GameObject& enemy) { onEnemyRagdoll.emit(enemy); }
    void playerDied(engine::GameObject& player) { onPlayerDied.emit(player); }
};

} // namespace kits::shooter

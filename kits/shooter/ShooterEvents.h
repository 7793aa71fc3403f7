#pragma once
// The shooter kit's moments that the game's level controller reacts to: an enemy's hit
// points running out, an enemy going down as a ragdoll, the on-foot player dying. The kit
// cannot name the game's classes, so the game subscribes here; the hub belongs to the run
// (engine singletons), so a restart starts with no listeners.

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}

namespace kits::shooter {

class ShooterEvents {
  public:
    // The object is the character concerned (the enemy, or the player).
    using Listener = std::function<void(engine::GameObject&)>;

    std::vector<Listener> onEnemyDied;
    std::vector<Listener> onEnemyRagdoll;
    std::vector<Listener> onPlayerDied;

    // The hub of the running engine.
    static ShooterEvents& current();

    void enemyDied(engine::GameObject& enemy) { emit(onEnemyDied, enemy); }
    void enemyRagdoll(engine::GameObject& enemy) { emit(onEnemyRagdoll, enemy); }
    void playerDied(engine::GameObject& player) { emit(onPlayerDied, player); }

  private:
    // A copy, so a listener may subscribe or clear the list while it is being called.
    static void emit(const std::vector<Listener>& listeners, engine::GameObject& who) {
        const std::vector<Listener> calls = listeners;
        for (const Listener& call : calls)
            if (call) call(who);
    }
};

} // namespace kits::shooter

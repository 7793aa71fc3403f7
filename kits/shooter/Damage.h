#pragma once
// The shooter kit's one way of dealing damage: a weapon's shot and the scenario commands
// (`damage`, `kill`) both go through applyHit, so a kill by either reports the same way.
//
// What a hit on an object reaches: the first object, from the one hit up through its parents
// (colliders sit on limbs), that carries a receiver; on that object, the first of
//   1. an EnemyCharacter: its ApplyDamage (which reports the death, and the ragdoll, once);
//   2. a PlayerCharacter: its ApplyDamage;
//   3. a death sequence (a civilian): any component with a registered operation
//      "PlayDeathSequence" without arguments; the message is sent, whatever the amount;
//   4. any other damageable thing (a helicopter): a component with a registered operation
//      "ApplyDamage" taking one float, the amount. Every such component on the object hears
//      it, as with a message by name. The kit names none of these types: a game component
//      becomes damageable by registering that operation. When it also registers a float
//      "hitPoints" and a bool "dead" (fields or properties), `kill` applies exactly the hit
//      points left and refuses one that is already dead; without them a kill applies
//      kKillAmount and a dead one cannot be told from a living one.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

#include <optional>

namespace engine {
class Component;
}

namespace kits::shooter {

class EnemyCharacter;
class PlayerCharacter;

enum class HitReceiver { None, Enemy, Player, DeathSequence, Other };

// What a hit on an object would reach. The pointers are for the current call only.
struct HitTarget {
    HitReceiver receiver = HitReceiver::None;
    engine::GameObject* object = nullptr; // the object that carries the receiver
    EnemyCharacter* enemy = nullptr;
    PlayerCharacter* player = nullptr;
    // For a death sequence or another receiver: its first component with the operation.
    engine::Component* component = nullptr;
};

// What applyHit did.
struct HitResult {
    HitReceiver receiver = HitReceiver::None;
    bool wasDead = false; // the receiver was already dead (as far as it tells)
    // A living enemy character took the hit: what a weapon counts as a hit.
    bool hitLivingEnemy() const { return receiver == HitReceiver::Enemy && !wasDead; }
};

// Enough to kill a receiver that does not tell its hit points.
inline constexpr float kKillAmount = 1.0e6f;

HitTarget findHitTarget(engine::GameObject& target);

// Damages whatever a hit on `target` reaches with `amount`; `attacker` is who dealt it (the
// player's object for a shot; may be empty).
HitResult applyHit(engine::GameObject& target, float amount,
                   engine::Ref<engine::GameObject> attacker);

// The receiver's hit points left, when it keeps them (characters, or a registered "hitPoints").
std::optional<float> hitPointsOf(const HitTarget& target);
// Whether the receiver is dead: a character's flag, or a registered "dead"; false otherwise.
bool isDead(const HitTarget& target);
// False for an enemy whose damage component is disabled (a gangster still riding): its
// ApplyDamage ignores the blow.
bool takesDamage(const HitTarget& target);
// The amount that kills the receiver: its hit points left (at least a token amount, since
// a blow of 0 is ignored), or kKillAmount when it does not tell them.
float killAmount(const HitTarget& target);

} // namespace kits::shooter

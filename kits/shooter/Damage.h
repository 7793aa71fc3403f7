#pragma once
// The shooter kit's one way of dealing damage: a weapon's shot and the scenario commands
// (`damage`, `kill`) both go through applyHit, so a kill by either reports the same way.
//
// What a hit on an object reaches: the first object, from the one hit up through its parents
// (colliders sit on limbs), that carries a receiver; on that object, the first of
//   1. an EnemyCharacter: its ApplyDamage (which reports the death, and the ragdoll, once);
//   2. a PlayerCharacter: its ApplyDamage;
//   3. a death sequence (a civilian): the first component that is a Damageable whose
//      reaction is the death sequence; it plays whatever the amount;
//   4. any other damageable thing (a helicopter): the Damageable components of the object;
//      every one of them takes the amount. When a receiver tells its hit points, `kill`
//      applies exactly what is left and refuses one that is already dead; without them a
//      kill applies kKillAmount.

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

#include <optional>

namespace kits::shooter {

enum class HitReceiver { None, Enemy, Player, DeathSequence, Other };

// What a hit on an object would reach. The pointers are for the current call only.
struct HitTarget {
    HitReceiver receiver = HitReceiver::None;
    engine::GameObject* object = nullptr; // the object that carries the receiver
    EnemyCharacter* enemy = nullptr;
    PlayerCharacter* player = nullptr;
    // For a death sequence or another receiver: the first such receiver on the object.
    Damageable* receiverComponent = nullptr;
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

// The receiver's hit points left, when it keeps them.
std::optional<float> hitPointsOf(const HitTarget& target);
// Whether the receiver is dead, as far as it tells; false otherwise.
bool isDead(const HitTarget& target);
// False for an enemy whose damage component is disabled (a gangster still riding): its
// ApplyDamage ignores the blow.
bool takesDamage(const HitTarget& target);
// The amount that kills the receiver: its hit points left (at least a token amount, since
// a blow of 0 is ignored), or kKillAmount when it does not tell them.
float killAmount(const HitTarget& target);

} // namespace kits::shooter

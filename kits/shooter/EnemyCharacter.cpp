/*
 * Keeps an enemy's hit points and carries its death through to the rest of the object. Damage that
 * empties the hit points leads to die(), which marks the enemy dead, switches off the AI and
 * attack components beside it and raises the death event; BecomeRagdoll() can bring on the same
 * death by itself. The dead and ragdolled flags act as latches that keep each event from being
 * raised again. The enemy also joins a registry at start and leaves it on destruction, if there is
 * one.
 */
#include "kits/shooter/EnemyCharacter.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/World.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyAttack.h"
#include "kits/shooter/NpcRegistry.h"
#include "kits/shooter/ShooterEvents.h"

#include <algorithm>

namespace kits::shooter {

void EnemyCharacter::describe(engine::meta::TypeBuilder<EnemyCharacter>& t) {
    t.property("enabled", &engine::Component::enabled, &engine::Component::setEnabled)
        .help("the component's own switch; off (a gangster still riding), it takes no damage")
        .field("hitPoints", &EnemyCharacter::hitPoints)
        .help("hit points left; at 0 the enemy dies")
        .field("ragdollOnDeath", &EnemyCharacter::ragdollOnDeath)
        .help("the enemy goes limp when it dies, which counts as an objective")
        .field("dead", &EnemyCharacter::dead)
        .help("the enemy is dead")
        .field("ragdolled", &EnemyCharacter::ragdolled)
        .help("the enemy has gone limp (reported once)")
        .field("npcRegistry", &EnemyCharacter::npcRegistry)
        .help("the registry it joins at start, if any")
        .op("ApplyDamage", &EnemyCharacter::ApplyDamage)
        .help("takes the hit points given, from the attacker given (true: a melee blow)")
        .op("BecomeRagdoll", &EnemyCharacter::BecomeRagdoll)
        .help("goes limp and dies if alive; reported the first time only");
}

void EnemyCharacter::start() {
    if (!npcRegistry)
        npcRegistry = world().findFirst<NpcRegistry>();
    if (NpcRegistry* registry = npcRegistry.get())
        registry->Register(this);
}

void EnemyCharacter::onDestroy() {
    if (NpcRegistry* registry = npcRegistry.get())
        registry->Unregister(this);
}

void EnemyCharacter::ApplyDamage(float amount, engine::Ref<engine::GameObject> /*attacker*/,
                                 bool /*melee*/) {
    // Without the test on the amount, a negative hit would raise the hit points; without the one
    // on dead, a further hit would report the death again.
    if (dead || !enabled() || amount <= 0.f)
        return;
    hitPoints = std::max(0.f, hitPoints - amount);
    if (hitPoints > 0.f)
        return;
    die();
    // Runs after die(), so BecomeRagdoll() finds dead set and adds just its own report: a hit of
    // 30 on 25 left gives 0, then the death event, then the ragdoll event.
    if (ragdollOnDeath)
        BecomeRagdoll();
}

void EnemyCharacter::BecomeRagdoll() {
    if (ragdolled)
        return;
    // Set ahead of die() and the events, so a listener that calls back into this method returns at
    // once.
    ragdolled = true;
    if (!dead) {
        hitPoints = 0.f;
        die();
    }
    ShooterEvents::current().enemyRagdoll(gameObject());
}

void EnemyCharacter::die() {
    dead = true;
    stopFighting();
    ShooterEvents::current().enemyDied(gameObject());
}

void EnemyCharacter::stopFighting() {
    if (EnemyAI* ai = gameObject().getComponent<EnemyAI>()) {
        ai->huntPlayer = false;
        ai->attacking = false;
        ai->setEnabled(false);
    }
    if (EnemyAttack* attack = gameObject().getComponent<EnemyAttack>())
        attack->setEnabled(false);
}

} // namespace kits::shooter

/*
 * Finds what a hit reaches and deals the damage in the way that receiver takes it. findHitTarget
 * climbs from the struck object and fills a HitTarget; its receiver value tells the other
 * functions which pointer is set, so they switch on it before following one. applyHit does the
 * search itself, while the query functions work on a target already found.
 */
#include "kits/shooter/Damage.h"

#include "kits/shooter/Damageable.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"

#include <algorithm>

namespace kits::shooter {

namespace {

using Reaction = Damageable::Reaction;

// A blow of 0 is ignored, so a kill always deals at least this much.
constexpr float kTokenAmount = 1.f;

// Damageable is not itself a component type, so each component is cast to it; the first match in
// component order wins.
Damageable* firstReceiver(const engine::GameObject& o, Reaction reaction) {
    for (auto* c : o.getComponents<engine::Component>())
        if (auto* d = dynamic_cast<Damageable*>(c); d && d->reaction() == reaction)
            return d;
    return nullptr;
}

HitTarget receiverOn(engine::GameObject& o) {
    HitTarget t;
    t.object = &o;
    // The assignments in the conditions fill the pointers as they test, so the order of the
    // branches is the order of precedence. An object with both an enemy character and a Damageable
    // is struck as an enemy.
    if ((t.enemy = o.getComponent<EnemyCharacter>())) {
        t.receiver = HitReceiver::Enemy;
    } else if ((t.player = o.getComponent<PlayerCharacter>())) {
        t.receiver = HitReceiver::Player;
    } else if ((t.receiverComponent = firstReceiver(o, Reaction::DeathSequence))) {
        t.receiver = HitReceiver::DeathSequence;
    } else if ((t.receiverComponent = firstReceiver(o, Reaction::Damage))) {
        t.receiver = HitReceiver::Other;
    } else {
        // Keeps object null whenever receiver is None.
        t.object = nullptr;
    }
    return t;
}

// Every damage receiver on the object takes the blow; one destroyed meanwhile is skipped.
void damageAll(const engine::GameObject& o, float amount) {
    for (auto* c : o.getComponents<engine::Component>())
        if (auto* d = dynamic_cast<Damageable*>(c); d && d->reaction() == Reaction::Damage)
            d->takeHit(amount);
}

} // namespace

HitTarget findHitTarget(engine::GameObject& target) {
    for (engine::GameObject* o = &target; o; o = o->parent()) {
        HitTarget t = receiverOn(*o);
        if (t.receiver != HitReceiver::None)
            return t;
    }
    return {};
}

HitResult applyHit(engine::GameObject& target, float amount,
                   engine::Ref<engine::GameObject> attacker) {
    const HitTarget t = findHitTarget(target);
    // Read before the blow lands, so the shot that kills an enemy still reports wasDead as false
    // and counts as a hit on a living one.
    HitResult result{t.receiver, isDead(t)};
    switch (t.receiver) {
    case HitReceiver::Enemy:
        t.enemy->ApplyDamage(amount, attacker, false);
        break;
    case HitReceiver::Player:
        t.player->ApplyDamage(amount, attacker, false);
        break;
    case HitReceiver::DeathSequence:
        t.receiverComponent->takeHit(amount);
        break;
    case HitReceiver::Other:
        damageAll(*t.object, amount);
        break;
    case HitReceiver::None:
        break;
    }
    return result;
}

std::optional<float> hitPointsOf(const HitTarget& t) {
    switch (t.receiver) {
    case HitReceiver::Enemy:
        return t.enemy->hitPoints;
    case HitReceiver::Player:
        return t.player->hitPoints;
    case HitReceiver::DeathSequence:
    case HitReceiver::Other:
        // May be empty too, in which case killAmount falls back to kKillAmount.
        return t.receiverComponent->hitPointsLeft();
    case HitReceiver::None:
        break;
    }
    return std::nullopt;
}

bool isDead(const HitTarget& t) {
    switch (t.receiver) {
    case HitReceiver::Enemy:
        return t.enemy->dead;
    case HitReceiver::Player:
        return t.player->dead;
    case HitReceiver::DeathSequence:
    case HitReceiver::Other:
        return t.receiverComponent->isDead();
    case HitReceiver::None:
        break;
    }
    return false;
}

bool takesDamage(const HitTarget& t) {
    // Just the enemy's enabled state is asked; a dead receiver still gives true, so death needs
    // isDead.
    if (t.receiver == HitReceiver::Enemy)
        return t.enemy->enabled();
    return t.receiver != HitReceiver::None;
}

float killAmount(const HitTarget& t) {
    const std::optional<float> left = hitPointsOf(t);
    // 40 points left give 40, while 0.3 or 0 left give 1.
    return left ? std::max(*left, kTokenAmount) : kKillAmount;
}

} // namespace kits::shooter

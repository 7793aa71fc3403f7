// The shooter kit's scenario commands: `damage TARGET N` and `kill TARGET`. Both go through
// the kit's applyHit, as a weapon's shot does, so an enemy killed here reports its death (and
// its ragdoll) exactly as a shot one.

#include "app/scenario/Commands.h"
#include "engine/scene/GameObject.h"
#include "kits/shooter/Damage.h"

#include <string>
#include <vector>

namespace app::scenario {

namespace {

using kits::shooter::HitReceiver;
using kits::shooter::HitTarget;

std::string receiverName(const HitTarget& t) {
    switch (t.receiver) {
    case HitReceiver::Enemy:
        return "EnemyCharacter";
    case HitReceiver::Player:
        return "PlayerCharacter";
    case HitReceiver::DeathSequence:
        return "death sequence";
    case HitReceiver::Other:
        return "damage receiver";
    case HitReceiver::None:
        break;
    }
    return "nothing";
}

// "/Level/Enemies/Gangster (EnemyCharacter)"
std::string receiverText(const HitTarget& t) {
    return t.object->path() + " (" + receiverName(t) + ")";
}

// What the target's hit would reach, or why nothing can be hit there.
Result<HitTarget> damageable(Session& s, const Query& target) {
    Result<engine::GameObject*> object = s.queries().object(target);
    if (!object)
        return Result<HitTarget>::failure(object.error());
    const HitTarget t = kits::shooter::findHitTarget(**object);
    if (t.receiver == HitReceiver::None)
        return Result<HitTarget>::failure(
            (*object)->path() +
            " has nothing the shooter kit can damage: no EnemyCharacter, PlayerCharacter or "
            "damage receiver (a civilian, a helicopter) on it or its parents");
    if (!t.object->activeInHierarchy())
        return Result<HitTarget>::failure(receiverText(t) + " is inactive: no shot can reach it");
    if (kits::shooter::isDead(t))
        return Result<HitTarget>::failure(receiverText(t) + " is already dead");
    if (!kits::shooter::takesDamage(t))
        return Result<HitTarget>::failure(receiverText(t) +
                                          " is disabled and takes no damage until it is enabled");
    return t;
}

Outcome damage(Session& s, const Damage& c) {
    Result<HitTarget> t = damageable(s, c.target);
    if (!t)
        return Outcome::failed(t.error());
    kits::shooter::applyHit(*t->object, static_cast<float>(c.amount), {});
    return Outcome::done();
}

Outcome kill(Session& s, const Kill& c) {
    Result<HitTarget> t = damageable(s, c.target);
    if (!t)
        return Outcome::failed(t.error());
    kits::shooter::applyHit(*t->object, kits::shooter::killAmount(*t), {});
    return Outcome::done();
}

std::vector<std::string> checkDamage(const Damage& c) {
    if (c.amount > 0)
        return {};
    return {"damage needs an amount above 0, got " + formatNumber(c.amount)};
}

} // namespace

void registerShooterCommands(CommandTable& t) {
    t.registerHandler<Damage>(damage, checkDamage);
    t.registerHandler<Kill>(kill);
}

} // namespace app::scenario

// The shooter kit's scenario commands: `damage TARGET N` and `kill TARGET`. Both go through
// the kit's applyHit, as a weapon's shot does, so an enemy killed here reports its death (and
// its ragdoll) exactly as a shot one.

#include "app/scenario/ArgReader.h"
#include "app/scenario/Binder.h"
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

// What the target's hit would reach, or why nothing can be hit there. A dead target is
// refused only when asked: `damage` delivers the hit anyway and the kit decides what it does,
// so rules that must act once on a death can be tested.
Result<HitTarget> damageable(Session& s, const Query& target, bool refuseDead) {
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
    if (refuseDead && kits::shooter::isDead(t))
        return Result<HitTarget>::failure(receiverText(t) + " is already dead");
    if (!kits::shooter::takesDamage(t))
        return Result<HitTarget>::failure(receiverText(t) +
                                          " is disabled and takes no damage until it is enabled");
    return t;
}

Outcome damage(Session& s, const Damage& c) {
    Result<HitTarget> t = damageable(s, c.target, false);
    if (!t)
        return Outcome::failed(t.error());
    kits::shooter::applyHit(*t->object, static_cast<float>(c.amount), {});
    return Outcome::done();
}

Outcome kill(Session& s, const Kill& c) {
    Result<HitTarget> t = damageable(s, c.target, true);
    if (!t)
        return Outcome::failed(t.error());
    kits::shooter::applyHit(*t->object, kits::shooter::killAmount(*t), {});
    return Outcome::done();
}

void bindDamage(const Damage& c, BindContext& b) {
    b.target(c.target, "damage");
    if (c.amount <= 0)
        b.error("damage needs an amount above 0, got " + formatNumber(c.amount));
}

std::optional<Action> parseDamage(ArgReader& r) {
    std::optional<Query> q = r.target("a target and an amount");
    if (!q)
        return std::nullopt;
    const std::optional<double> amount = r.number("an amount after the target");
    return amount ? r.done(Damage{std::move(*q), *amount}) : std::nullopt;
}

std::optional<Action> parseKill(ArgReader& r) {
    std::optional<Query> q = r.target("a target");
    return q ? r.done(Kill{std::move(*q)}) : std::nullopt;
}

} // namespace

void registerShooterCommands(CommandTable& t) {
    t.add({"damage", Section::Acting, "damage TARGET N",
           "shooter-kit damage to an enemy, the player, a civilian or a helicopter; delivered "
           "to a dead target too",
           "damage /Player 10", parseDamage, bindAs<Damage>(bindDamage), runAs<Damage>(damage)});
    t.add({"kill", Section::Acting, "kill TARGET",
           "enough shooter-kit damage to kill the target; refuses a dead one", "kill /Player",
           parseKill,
           bindAs<Kill>([](const Kill& c, BindContext& b) { b.target(c.target, "kill"); }),
           runAs<Kill>(kill)});
}

} // namespace app::scenario

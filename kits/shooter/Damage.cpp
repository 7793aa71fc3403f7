#include "kits/shooter/Damage.h"

#include "engine/meta/TypeInfo.h"
#include "engine/meta/Value.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/PlayerCharacter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>

namespace kits::shooter {

namespace {

using engine::meta::Kind;

constexpr std::string_view kDeathSequenceOp = "PlayDeathSequence";
constexpr std::string_view kDamageOp = "ApplyDamage";
// A blow of 0 is ignored, so a kill always deals at least this much.
constexpr float kTokenAmount = 1.f;

bool isDeathSequence(const engine::meta::OpInfo& op) {
    return op.params.empty();
}

bool isDamageReceiver(const engine::meta::OpInfo& op) {
    return op.params.size() == 1 && op.params[0] && op.params[0]->kind() == Kind::Float;
}

template <class Accepts>
const engine::meta::OpInfo* opOf(const engine::Component& c, std::string_view name,
                                 Accepts accepts) {
    const engine::meta::TypeInfo* type = c.type();
    const engine::meta::OpInfo* op = type ? type->op(name) : nullptr;
    return op && accepts(*op) ? op : nullptr;
}

template <class Accepts>
engine::Component* firstWithOp(const engine::GameObject& o, std::string_view name,
                               Accepts accepts) {
    for (const auto& c : o.components())
        if (opOf(*c, name, accepts))
            return c.get();
    return nullptr;
}

HitTarget receiverOn(engine::GameObject& o) {
    HitTarget t;
    t.object = &o;
    if ((t.enemy = o.getComponent<EnemyCharacter>())) {
        t.receiver = HitReceiver::Enemy;
    } else if ((t.player = o.getComponent<PlayerCharacter>())) {
        t.receiver = HitReceiver::Player;
    } else if ((t.component = firstWithOp(o, kDeathSequenceOp, isDeathSequence))) {
        t.receiver = HitReceiver::DeathSequence;
    } else if ((t.component = firstWithOp(o, kDamageOp, isDamageReceiver))) {
        t.receiver = HitReceiver::Other;
    } else {
        t.object = nullptr;
    }
    return t;
}

template <class T> std::optional<T> registered(const engine::Component* c, std::string_view name) {
    const engine::meta::TypeInfo* type = c ? c->type() : nullptr;
    const engine::meta::FieldInfo* f = type ? type->field(name) : nullptr;
    if (!f)
        return std::nullopt;
    engine::meta::Value v;
    std::string error;
    if (!engine::meta::readMember(*type, const_cast<engine::Component*>(c), *f, v, error))
        return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        if (const bool* b = v.as<bool>())
            return *b;
        return std::nullopt;
    } else {
        if (!v.isNumber())
            return std::nullopt;
        return static_cast<T>(v.number());
    }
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
    HitResult result{t.receiver, isDead(t)};
    switch (t.receiver) {
    case HitReceiver::Enemy:
        t.enemy->ApplyDamage(amount, attacker, false);
        break;
    case HitReceiver::Player:
        t.player->ApplyDamage(amount, attacker, false);
        break;
    case HitReceiver::DeathSequence:
        t.component->sendMessage(kDeathSequenceOp, false);
        break;
    case HitReceiver::Other:
        // Like the civilian's message, with the amount: every receiver on the object hears it.
        t.component->sendMessage(kDamageOp, engine::meta::Value(amount), false);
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
        return registered<float>(t.component, "hitPoints");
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
        return registered<bool>(t.component, "dead").value_or(false);
    case HitReceiver::None:
        break;
    }
    return false;
}

bool takesDamage(const HitTarget& t) {
    if (t.receiver == HitReceiver::Enemy)
        return t.enemy->enabled();
    return t.receiver != HitReceiver::None;
}

float killAmount(const HitTarget& t) {
    const std::optional<float> left = hitPointsOf(t);
    return left ? std::max(*left, kTokenAmount) : kKillAmount;
}

} // namespace kits::shooter

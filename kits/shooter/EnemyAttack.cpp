#include "kits/shooter/EnemyAttack.h"

#include "engine/loop/Engine.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/GroundWalk.h"
#include "kits/shooter/PlayerCharacter.h"

#include <glm/geometric.hpp>

namespace kits::shooter {

namespace {

constexpr float kSightRecheck = 0.25f; // seconds

} // namespace

void EnemyAttack::describe(engine::meta::TypeBuilder<EnemyAttack>& t) {
    t.property("enabled", &engine::Component::enabled, &engine::Component::setEnabled)
        .field("damage", &EnemyAttack::damage)
        .field("interval", &EnemyAttack::interval)
        .field("range", &EnemyAttack::range)
        .field("melee", &EnemyAttack::melee);
}

void EnemyAttack::update() {
    if (!ai_)
        ai_ = gameObject().getComponent<EnemyAI>();
    EnemyAI* ai = ai_.get();
    if (!ai || !ai->isActiveAndEnabled() || !ai->attacking) {
        sinceLastBlow_ = 0.f;
        return;
    }
    PlayerCharacter* player = ai->target();
    if (!player || player->dead)
        return;
    const float distance = glm::length(player->transform().position() - transform().position());
    if (distance > range)
        return;
    sinceLastBlow_ += engine::run().time().deltaTime;
    if (sinceLastBlow_ < interval)
        return;
    // No blow through a building: the player behind a wall is out of the line of fire. The
    // way is looked at again a little later, not every frame.
    if (sceneryBetween(transform().position(), player->transform().position())) {
        sinceLastBlow_ = interval - kSightRecheck;
        return;
    }
    sinceLastBlow_ = 0.f;
    player->ApplyDamage(damage, engine::Ref<engine::GameObject>(gameObject()), melee);
}

} // namespace kits::shooter

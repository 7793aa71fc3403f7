#include "kits/shooter/EnemyAI.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/NpcRegistry.h"
#include "kits/shooter/PlayerCharacter.h"

namespace kits::shooter {

void EnemyAI::describe(engine::meta::TypeBuilder<EnemyAI>& t) {
    t.property("enabled", &engine::Component::enabled, &engine::Component::setEnabled)
        .field("huntPlayer", &EnemyAI::huntPlayer)
        .field("attacking", &EnemyAI::attacking)
        .field("playerCharacter", &EnemyAI::playerCharacter)
        .op("AttackInBetween", &EnemyAI::AttackInBetween)
        .op("StopAttack", &EnemyAI::StopAttack);
}

void EnemyAI::start() {
    target();
}

void EnemyAI::AttackInBetween() {
    const EnemyCharacter* self = gameObject().getComponent<EnemyCharacter>();
    if (self && self->dead)
        return;
    huntPlayer = true;
    attacking = true;
}

void EnemyAI::StopAttack() {
    attacking = false;
}

PlayerCharacter* EnemyAI::target() {
    if (!playerCharacter) {
        if (const NpcRegistry* registry = world().findFirst<NpcRegistry>())
            playerCharacter = registry->playerCharacter;
    }
    if (!playerCharacter)
        playerCharacter = world().findFirst<PlayerCharacter>();
    return playerCharacter.get();
}

} // namespace kits::shooter

/*
 * Adds the kit's components to the engine's type registry, each under a fixed name.
 */
#include "kits/shooter/ShooterTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyAttack.h"
#include "kits/shooter/EnemyCharacter.h"
#include "kits/shooter/HealthDisplay.h"
#include "kits/shooter/NpcRegistry.h"
#include "kits/shooter/PlayerCharacter.h"
#include "kits/shooter/PlayerMotor.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"

namespace kits::shooter {

void registerTypes(engine::meta::Registry& r) {
    // The names are string literals, so renaming a class leaves its registered name as it was. A
    // new component of the kit needs a line of its own here to be registered with the others.
    r.add<PlayerCharacter>("PlayerCharacter");
    r.add<PlayerMotor>("PlayerMotor");
    r.add<Weapon>("Weapon");
    r.add<WeaponManager>("WeaponManager");
    r.add<EnemyCharacter>("EnemyCharacter");
    r.add<EnemyAI>("EnemyAI");
    r.add<EnemyAttack>("EnemyAttack");
    r.add<NpcRegistry>("NpcRegistry");
    r.add<HealthDisplay>("HealthDisplay");
}

} // namespace kits::shooter

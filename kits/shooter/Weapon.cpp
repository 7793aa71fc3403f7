#include "kits/shooter/Weapon.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Queries.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/PlayerCharacter.h"

#include <algorithm>

namespace kits::shooter {

void Weapon::describe(engine::meta::TypeBuilder<Weapon>& t) {
    t.field("displayName", &Weapon::displayName)
        .field("owned", &Weapon::owned)
        .field("ammoInMagazine", &Weapon::ammoInMagazine)
        .field("spareAmmo", &Weapon::spareAmmo)
        .field("magazineSize", &Weapon::magazineSize)
        .field("damage", &Weapon::damage)
        .field("range", &Weapon::range)
        .field("hitMask", &Weapon::hitMask)
        .field("cameraObject", &Weapon::cameraObject)
        .op("Fire", &Weapon::Fire)
        .op("Reload", &Weapon::Reload);
}

bool Weapon::Fire() {
    if (!owned || ammoInMagazine <= 0)
        return false;
    --ammoInMagazine;
    const engine::Transform& from = aim();
    const std::optional<engine::physics::RaycastHit> hit = shotHit(from);
    if (!hit)
        return false;
    // Colliders may sit on a character's limbs, below what takes the damage.
    return applyHit(hit->collider->gameObject(), damage, shooter()).hitLivingEnemy();
}

std::optional<engine::physics::RaycastHit> Weapon::shotHit(const engine::Transform& from) const {
    // A walker's body is a trigger, so that a car runs it down by entering it; a shot meets it
    // all the same. Any other trigger (a zone, a pickup) lets the shot through.
    for (const engine::physics::RaycastHit& hit : engine::physics::raycastAll(
             from.position(), from.forward(), range, hitMask, engine::physics::Triggers::Hit)) {
        if (!hit.collider->isTrigger ||
            findHitTarget(hit.collider->gameObject()).receiver == HitReceiver::DeathSequence)
            return hit;
    }
    return std::nullopt;
}

void Weapon::Reload() {
    const int wanted = std::max(0, magazineSize - ammoInMagazine);
    const int taken = std::min(wanted, std::max(0, spareAmmo));
    ammoInMagazine += taken;
    spareAmmo -= taken;
}

const engine::Transform& Weapon::aim() const {
    if (const engine::GameObject* camera = cameraObject.get())
        return camera->transform();
    if (const engine::render::Camera* main = engine::render::Camera::main())
        return main->transform();
    return transform();
}

engine::Ref<engine::GameObject> Weapon::shooter() const {
    if (const PlayerCharacter* player = gameObject().getComponentInParent<PlayerCharacter>())
        return engine::Ref<engine::GameObject>(player->gameObject());
    return engine::Ref<engine::GameObject>(gameObject());
}

} // namespace kits::shooter

/*
 * Fires and reloads one gun. Fire() spends a cartridge, takes the line of the shot from aim(),
 * lets shotHit() find what stops it and passes that object to applyHit with the damage and the
 * shooter. The aim falls back from the set camera to the main camera and then to the gun's own
 * object, and the shooter from the player above the gun to the gun itself.
 */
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
        .help("what the HUD calls the gun")
        .field("owned", &Weapon::owned)
        .help("the player owns it and can fire it")
        .field("ammoInMagazine", &Weapon::ammoInMagazine)
        .help("cartridges in the magazine")
        .field("spareAmmo", &Weapon::spareAmmo)
        .help("cartridges in reserve, for reloads")
        .field("magazineSize", &Weapon::magazineSize)
        .help("cartridges a full magazine holds")
        .field("damage", &Weapon::damage)
        .help("hit points a shot takes")
        .field("range", &Weapon::range)
        .help("metres a shot reaches")
        .field("hitMask", &Weapon::hitMask)
        .help("the layers a shot can hit")
        .field("cameraObject", &Weapon::cameraObject)
        .help("where shots start and which way they go; the main camera when unset")
        .op("Fire", &Weapon::Fire)
        .help("one shot, if owned and loaded; true when it hit a living enemy")
        .op("Reload", &Weapon::Reload)
        .help("tops the magazine up from the reserve");
}

bool Weapon::Fire() {
    if (!owned || ammoInMagazine <= 0)
        return false;
    // Spent before the ray is cast, so a miss costs a cartridge too. A false result therefore does
    // not tell an empty gun from a shot that missed.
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
        // The first hit accepted ends the search, so this relies on the hits being listed from
        // near to far. A ray through a pickup's trigger, a walker's trigger and a wall skips the
        // pickup and returns the walker.
        if (!hit.collider->isTrigger ||
            findHitTarget(hit.collider->gameObject()).receiver == HitReceiver::DeathSequence)
            return hit;
    }
    return std::nullopt;
}

void Weapon::Reload() {
    // A magazine filled beyond its size wants 0, so the surplus stays where it is.
    const int wanted = std::max(0, magazineSize - ammoInMagazine);
    // With 12 of 30 loaded and 10 spare, 18 are wanted and 10 taken, which leaves 22 and 0. A
    // negative reserve counts as none; otherwise it would draw cartridges out of the magazine.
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
    // Searches upwards from the gun, so a victim is told of the player's object as the attacker
    // and not of the gun's.
    if (const PlayerCharacter* player = gameObject().getComponentInParent<PlayerCharacter>())
        return engine::Ref<engine::GameObject>(player->gameObject());
    return engine::Ref<engine::GameObject>(gameObject());
}

} // namespace kits::shooter

/*
 * Builds the shared models in one pass, pairing the fixed collider sizes with the styles looked up
 * by kind name, and returns them as one set.
 */
#include "view/mesh/ModelSet.h"

namespace view::mesh {

ModelSet buildModelSet(const ModelStyles& styles) {
    ModelSet set;
    set.car = carMesh(kCarSize, styles.vehicle("car"));
    set.van = vanMesh(kVanSize, styles.vehicle("van"));
    set.bus = busMesh(kBusSize, styles.vehicle("bus"));
    set.bike = bikeMesh(kBikeSize, styles.vehicle("bike"));
    set.helicopter = helicopterMesh(kHelicopterSize, styles.vehicle("helicopter"));
    // Same order as PersonKind, since the index is cast to it and person() looks models up by it.
    // A reordered list would dress one kind as another.
    const char* people[kPersonKinds] = {"player", "enemy", "civilian", "zombie"};
    for (std::size_t i = 0; i < kPersonKinds; ++i) {
        const glm::vec3 size =
            static_cast<PersonKind>(i) == PersonKind::Civilian ? kCivilianSize : kPersonSize;
        set.people[i] = personMesh(size, styles.person(people[i]));
    }
    set.coin = coinMesh(kCoinDiameter, styles.coin);
    set.beacon = beaconMesh(glm::vec3{1.2f, 30.f, 1.2f}, styles.beacon);
    for (std::size_t i = 0; i < kWeaponKinds; ++i)
        set.weapons[i] = weaponMesh(static_cast<WeaponKind>(i));
    return set;
}

} // namespace view::mesh

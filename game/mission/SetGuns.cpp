/*
 * Gives the player weapons when the rig is created, from two separate records. SetGuns reads the
 * bought status of weapons 1 to 5 from GameData and loads the ones it finds on the rack in pw,
 * while SetWeapon reads the "Gun" preferences and only marks its listed weapons owned. Neither
 * clears a weapon's owned flag.
 */
#include "game/mission/SetGuns.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/state/GameData.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"

#include <string>

namespace game {

namespace {
constexpr int kOwned = 1;
} // namespace

void SetGuns::awake() {
    kits::shooter::WeaponManager* rack = pw.get();
    if (!rack)
        return;
    for (int n = kFirstWeapon; n <= kLastWeapon; ++n) {
        if (GameData::GetWeaponStatus(n) != kOwned)
            continue;
        // The rack is asked by the same number as the status, so a bought weapon it does not carry
        // is skipped.
        kits::shooter::Weapon* weapon = rack->weaponAt(n);
        if (!weapon)
            continue;
        weapon->owned = true;
        weapon->ammoInMagazine = kCartridges;
        weapon->spareAmmo = kCartridges;
    }
}

void SetGuns::describe(engine::meta::TypeBuilder<SetGuns>& t) {
    t.field("pw", &SetGuns::pw)
        .help("the on-foot weapon rack that gets every bought weapon, fully loaded");
}

void SetWeapon::awake() {
    const engine::Prefs& prefs = engine::runPrefs();
    // Bounded by both maxWeapon and the list: with maxWeapon 5 and three entries, only "Gun1" to
    // "Gun3" are read.
    for (int i = 0; i < maxWeapon && i < static_cast<int>(wB.size()); ++i)
        if (prefs.getInt("Gun" + std::to_string(i + 1), 0) == kOwned)
            if (kits::shooter::Weapon* weapon = wB[static_cast<std::size_t>(i)].get())
                weapon->owned = true;
}

void SetWeapon::describe(engine::meta::TypeBuilder<SetWeapon>& t) {
    t.field("maxWeapon", &SetWeapon::maxWeapon)
        .help("how many of the listed weapons the \"Gun\" keys are read for")
        .field("wB", &SetWeapon::wB)
        .help("the weapons, weapon i owned when the key \"Gun\" i + 1 is 1");
}

} // namespace game

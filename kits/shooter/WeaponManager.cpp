/*
 * Keeps one weapon of the rack in hand. Slots are indices into weaponOrder, checked in weaponAt(),
 * and SelectWeapon() makes one current by marking it owned, recording its index and switching the
 * slot objects. Only the index is stored: FireCurrent() looks the weapon up again on each call.
 */
#include "kits/shooter/WeaponManager.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "kits/shooter/Weapon.h"

#include <string>

namespace kits::shooter {

void WeaponManager::describe(engine::meta::TypeBuilder<WeaponManager>& t) {
    t.field("weaponOrder", &WeaponManager::weaponOrder)
        .help("one object per weapon slot, in slot order")
        .field("isSniperLevel", &WeaponManager::isSniperLevel)
        .help("the level starts the rack on the sniper's slot 6; set before the rig starts")
        .field("currentWeapon", &WeaponManager::currentWeapon)
        .help("the slot in hand; -1 until the rack starts")
        .op("SelectWeapon", &WeaponManager::SelectWeapon)
        .help("owns and takes the slot given in hand, hiding the others; false outside the rack")
        .op("FireCurrent", &WeaponManager::FireCurrent)
        .help("fires the weapon in hand");
}

void WeaponManager::start() {
    const int slot =
        isSniperLevel ? kSniperSlot : engine::runPrefs().getInt(kStoredSlotKey, kDefaultSlot);
    // A failed selection is only logged; currentWeapon keeps its value, and the level goes on
    // without a newly chosen weapon.
    if (!SelectWeapon(slot))
        engine::runLog().warning("shooter: no weapon in slot " + std::to_string(slot));
}

bool WeaponManager::SelectWeapon(int slot) {
    Weapon* weapon = weaponAt(slot);
    // Checked before anything changes, so a refused slot leaves the current weapon and the shown
    // objects alone.
    if (!weapon)
        return false;
    weapon->owned = true;
    currentWeapon = slot;
    // Empty entries are skipped but still count as slots, so the indices do not shift.
    for (std::size_t i = 0; i < weaponOrder.size(); ++i)
        if (engine::GameObject* o = weaponOrder[i].get())
            o->setActive(static_cast<int>(i) == slot);
    return true;
}

Weapon* WeaponManager::weaponAt(int slot) const {
    // The sign is tested before the cast, because -1 would turn into a huge index. The initial
    // currentWeapon of -1 gives null here.
    if (slot < 0 || static_cast<std::size_t>(slot) >= weaponOrder.size())
        return nullptr;
    const engine::GameObject* o = weaponOrder[static_cast<std::size_t>(slot)].get();
    return o ? o->getComponent<Weapon>() : nullptr;
}

bool WeaponManager::FireCurrent() {
    Weapon* weapon = current();
    return weapon && weapon->isActiveAndEnabled() && weapon->Fire();
}

} // namespace kits::shooter

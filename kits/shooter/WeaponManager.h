#pragma once
// The player's weapon rack: one scene object per weapon slot, in slot order. At start it
// equips the level's first weapon: slot 6 in a sniper level, otherwise the slot the weapon
// screen stored, and marks it owned.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

#include <string_view>
#include <vector>

namespace kits::shooter {

class WeaponManager : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<WeaponManager>& t);

    static constexpr int kSniperSlot = 6;
    static constexpr std::string_view kStoredSlotKey = "CurrentWeapon_Index";
    static constexpr int kDefaultSlot = 1;

    std::vector<engine::Ref<engine::GameObject>> weaponOrder;
    bool isSniperLevel = false; // set by the level before the rig starts
    int currentWeapon = -1;     // none until the rack starts

    void start() override;

    // Owns and selects the slot's weapon: its object is shown, the others' hidden. False for
    // a slot outside the rack or without a weapon.
    bool SelectWeapon(int slot);
    // The weapon of a slot; null outside the rack.
    Weapon* weaponAt(int slot) const;
    Weapon* current() const { return weaponAt(currentWeapon); }
    // Fires the selected weapon.
    bool FireCurrent();
};

} // namespace kits::shooter

#pragma once
// Loadout components of the level scene, run once when the player's rig is created:
// SetGuns hands the on-foot player every weapon bought on the weapon screen, each with a
// full 200 + 200 cartridges; SetWeapon owns the weapons listed under the "Gun" keys.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

#include <vector>

namespace game {

class SetGuns : public engine::Component {
  public:
    static constexpr int kFirstWeapon = 1;
    static constexpr int kLastWeapon = 5;
    static constexpr int kCartridges = 200; // in the magazine, and as many spare

    engine::Ref<kits::shooter::WeaponManager> pw;

    void awake() override;

    static void describe(engine::meta::TypeBuilder<SetGuns>& t);
};

class SetWeapon : public engine::Component {
  public:
    int maxWeapon = 0;
    std::vector<engine::Ref<kits::shooter::Weapon>> wB;

    void awake() override;

    static void describe(engine::meta::TypeBuilder<SetWeapon>& t);
};

} // namespace game

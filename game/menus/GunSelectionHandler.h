#pragma once
// The weapon selection screen (scene 5): opens on the weapon chosen last; select stores the
// weapon (its shooter-kit slot and its item number) and either returns to the main menu (opened
// from there) or asks for the interstitial and loads the level in the background behind the
// loading overlay. Back retraces the route by chapter and level.

#include "engine/sched/Routine.h"
#include "engine/ui/Text.h"
#include "game/menus/SelectionHandler.h"

#include <vector>

namespace game {

class GunSelectionHandler : public SelectionHandler {
  public:
    std::vector<int> playerWeaponsIndex; // shooter-kit weapon slot of each item
    engine::Ref<engine::ui::Text> price;
    menus::ObjectRef Loading;

    void start() override;
    void SelectVehicle();
    void BackButton();
    void SetSpecsAndGUn() { showItem(); }
    engine::Routine LevelStart();

    static void describe(engine::meta::TypeBuilder<GunSelectionHandler>& t);

    static constexpr int weaponChosenPlacement = 6;

  protected:
    bool owned(int index) const override;
    void own(int index) override;
    void showPrice(int value) override;
    void showPriceLabel(bool shown) override;
    bool hidesPriceOnBuy() const override { return true; }
};

} // namespace game

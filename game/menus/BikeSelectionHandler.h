#pragma once
// The bike selection screen (scene 3): select stores the bike and goes on to the car screen in
// free mode, else to the weapon screen; back always returns to the level list.

#include "game/menus/VehicleSelectionHandler.h"

namespace game {

class BikeSelectionHandler : public VehicleSelectionHandler {
  public:
    void SelectVehicle();
    void BackButton();
    void SetSpecs() { showItem(); }

    static void describe(engine::meta::TypeBuilder<BikeSelectionHandler>& t);

  protected:
    bool owned(int index) const override;
    void own(int index) override;
};

} // namespace game

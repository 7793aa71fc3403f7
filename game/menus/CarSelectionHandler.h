#pragma once
// The car selection screen (scene 4): select stores the car and goes on to the weapon screen;
// back retraces the route (chapter 3 level 1 came through the bike screen, chapter 1 from the
// level list).

#include "game/menus/VehicleSelectionHandler.h"

namespace game {

class CarSelectionHandler : public VehicleSelectionHandler {
  public:
    void SelectVehicle();
    void BackButton();
    void SetSpecs() { showItem(); }

    static void describe(engine::meta::TypeBuilder<CarSelectionHandler>& t);

  protected:
    bool owned(int index) const override;
    void own(int index) override;
};

} // namespace game

/*
 * Supplies the bike-specific part of the vehicle selection screen. Ownership is read from and
 * written to GameData, the chosen item goes to GameManager, and the current chapter and level
 * decide which scene follows a selection. The shown item number and the display of its model come
 * from the base class.
 */
#include "game/menus/BikeSelectionHandler.h"
#include "engine/meta/TypeBuilder.h"

#include "game/state/GameData.h"
#include "game/state/GameManager.h"

namespace game {

bool BikeSelectionHandler::owned(int index) const {
    // Status 1 alone counts as owned.
    return GameData::GetBikeStatus(index) == 1;
}

void BikeSelectionHandler::own(int index) {
    GameData::SetBikeStatus(index);
}

void BikeSelectionHandler::SelectVehicle() {
    menus::click();
    GameManager& gm = GameManager::Instance();
    gm.CurrentBike = itemNumber;
    const int chapter = GameManager::currentChapter();
    if (chapter == menus::freePlayChapter && gm.CurrentLevel == menus::freeModeLevel) {
        menus::loadScene(scenes::carSelection);
        return;
    }
    // Chapter 1 is played at the wheel: the first bike and car go along whatever was chosen.
    if (chapter == 1) {
        // Replaces the choice stored above: with item 4 picked, CurrentBike becomes 4 and then 1.
        gm.CurrentBike = 1;
        gm.CurrentCar = 1;
    }
    menus::loadScene(scenes::weaponSelection);
}

void BikeSelectionHandler::BackButton() {
    menus::click();
    menus::loadScene(scenes::levelSelection);
}

void BikeSelectionHandler::describe(engine::meta::TypeBuilder<BikeSelectionHandler>& t) {
    // The car screen passes different strings here, ending in Object instead of Data.
    describeVehicle(t, "leftHandSideData", "rightHandSideData");
    t.op("SelectVehicle", &BikeSelectionHandler::SelectVehicle)
        .help("the select button: stores the choice and goes on along the chapter's route")
        .op("BackButton", &BikeSelectionHandler::BackButton)
        .help("the back button: one step back along the chapter's route")
        .op("SetSpecs", &BikeSelectionHandler::SetSpecs)
        .help("shows only the current item's model and details");
}

} // namespace game

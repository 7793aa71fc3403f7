/*
 * Handles the car screen's ownership checks and its routes. The chosen item goes into GameManager
 * before the weapon scene loads, and the way back is worked out from the chapter and level, not
 * from a stored history.
 */
#include "game/menus/CarSelectionHandler.h"
#include "engine/meta/TypeBuilder.h"

#include "game/state/GameData.h"
#include "game/state/GameManager.h"

namespace game {

bool CarSelectionHandler::owned(int index) const {
    return GameData::GetCarStatus(index) == 1;
}

void CarSelectionHandler::own(int index) {
    GameData::SetCarStatus(index);
}

void CarSelectionHandler::SelectVehicle() {
    menus::click();
    GameManager::Instance().CurrentCar = itemNumber;
    menus::loadScene(menus::weaponSelectionScene);
}

void CarSelectionHandler::BackButton() {
    menus::click();
    const int chapter = GameManager::currentChapter();
    // Free mode backs out one screen at a time: weapons to cars, cars to bikes, bikes to the level
    // list.
    if (chapter == menus::freePlayChapter &&
        GameManager::Instance().CurrentLevel == menus::freeModeLevel)
        menus::loadScene(menus::bikeSelectionScene);
    else if (chapter == 1)
        menus::loadScene(menus::levelSelectionScene);
}

void CarSelectionHandler::describe(engine::meta::TypeBuilder<CarSelectionHandler>& t) {
    // These field names differ from the bike screen's, so the shared base takes them as arguments.
    describeVehicle(t, "leftHandSideObject", "rightHandSideObject");
    t.op("SelectVehicle", &CarSelectionHandler::SelectVehicle)
        .op("BackButton", &CarSelectionHandler::BackButton)
        .op("SetSpecs", &CarSelectionHandler::SetSpecs);
}

} // namespace game

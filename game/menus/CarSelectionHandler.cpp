/*
 * Supplies the car-specific part of the vehicle selection screen. Ownership is kept in GameData
 * and the chosen item in GameManager, after which the weapon screen follows whatever the chapter.
 * Going back does depend on the chapter and level, because this screen is reached by two routes.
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
    menus::loadScene(scenes::weaponSelection);
}

void CarSelectionHandler::BackButton() {
    menus::click();
    const int chapter = GameManager::currentChapter();
    // Free mode arrives through the bike screen, chapter 1 straight from LevelsHandler's level
    // list. With other values the button clicks and loads no scene.
    if (chapter == menus::freePlayChapter &&
        GameManager::Instance().CurrentLevel == menus::freeModeLevel)
        menus::loadScene(scenes::bikeSelection);
    else if (chapter == 1)
        menus::loadScene(scenes::levelSelection);
}

void CarSelectionHandler::describe(engine::meta::TypeBuilder<CarSelectionHandler>& t) {
    describeVehicle(t, "leftHandSideObject", "rightHandSideObject");
    t.op("SelectVehicle", &CarSelectionHandler::SelectVehicle)
        .help("the select button: stores the choice and goes on along the chapter's route")
        .op("BackButton", &CarSelectionHandler::BackButton)
        .help("the back button: one step back along the chapter's route")
        .op("SetSpecs", &CarSelectionHandler::SetSpecs)
        .help("shows only the current item's model and details");
}

} // namespace game

/*
 * Runs the weapon selection screen, the last stop before a level. The choice is kept in the
 * preferences rather than in GameManager, so the screen can open on it again. The IsDirect
 * preference splits both buttons: when it is set they return to the main menu, otherwise select
 * starts the level and back follows the chapter's route in reverse.
 */
#include "game/menus/GunSelectionHandler.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/ads/AdsUtility.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {
engine::Prefs& prefs() {
    return engine::runPrefs();
}
} // namespace

bool GunSelectionHandler::owned(int index) const {
    return GameData::GetWeaponStatus(index) == 1;
}

void GunSelectionHandler::own(int index) {
    GameData::SetWeaponStatus(index);
}

void GunSelectionHandler::showPrice(int value) {
    if (engine::ui::Text* label = price.get())
        label->text = std::to_string(value);
}

void GunSelectionHandler::showPriceLabel(bool shown) {
    // Switches the label's whole object, so the text set by showPrice stays in place while hidden.
    if (price)
        price->gameObject().setActive(shown);
}

void GunSelectionHandler::start() {
    // Reads back the item number SelectVehicle stored; with nothing stored yet it opens on item 1.
    openAt(prefs().getInt(keys::CurrentWeaponIndexWS, 1));
}

void GunSelectionHandler::SelectVehicle() {
    // Items count from 1, the slot list from 0: item 3 reads entry 2. Item 0 gives -1, which the
    // cast turns into the largest size_t, so it fails the bounds check and gets slot 1, as does an
    // item past the end of the list.
    const auto index = static_cast<std::size_t>(itemNumber - 1);
    const int slot = index < playerWeaponsIndex.size() ? playerWeaponsIndex[index] : 1;
    prefs().setInt(keys::CurrentWeaponIndex, slot);
    // Kept beside the slot because start needs the item number, which the slot alone does not
    // give.
    prefs().setInt(keys::CurrentWeaponIndexWS, itemNumber);
    menus::show(Loading, true);
    menus::click();
    if (prefs().getInt(keys::IsDirect, 0) != 0) {
        menus::loadScene(scenes::mainMenu);
        return;
    }
    AdsUtility::showAd(weaponChosenPlacement);
    startRoutine(LevelStart());
}

engine::Routine GunSelectionHandler::LevelStart() {
    // The operation is a local of the routine, so it lives on in the routine's frame until the
    // wait is over.
    engine::SceneLoadOperation load = world().loadSceneAsync(scenes::gameplay);
    co_await engine::loaded(load);
}

void GunSelectionHandler::BackButton() {
    menus::click();
    if (prefs().getInt(keys::IsDirect, 0) != 0) {
        menus::loadScene(scenes::mainMenu);
        return;
    }
    const int chapter = GameManager::currentChapter();
    const int level = GameManager::Instance().CurrentLevel;
    // The reverse of LevelsHandler::nextScene and the vehicle screens: free mode goes bike, car,
    // weapon, so it steps back to the car screen. A chapter or level without a route loads
    // nothing.
    switch (chapter) {
    case 0:
        menus::loadScene(scenes::bikeSelection);
        break;
    case 1:
        menus::loadScene(scenes::carSelection);
        break;
    case 2:
        menus::loadScene(scenes::levelSelection);
        break;
    case menus::freePlayChapter:
        if (level == menus::zombieModeLevel)
            menus::loadScene(scenes::levelSelection);
        else if (level == menus::freeModeLevel)
            menus::loadScene(scenes::carSelection);
        break;
    default:
        break;
    }
}

void GunSelectionHandler::describe(engine::meta::TypeBuilder<GunSelectionHandler>& t) {
    describeSelection(t, "buses", "GunNumber", "leftHandSideData", "rightHandSideData");
    t.field("playerWeaponsIndex", &GunSelectionHandler::playerWeaponsIndex)
        .help("the on-foot weapon slot of each item, stored as the chosen weapon on select")
        .field("price", &GunSelectionHandler::price)
        .help("the price label of the shown weapon")
        .field("Loading", &GunSelectionHandler::Loading)
        .help("the loading overlay, shown on select while the level loads")
        .op("SelectVehicle", &GunSelectionHandler::SelectVehicle)
        .help("the select button: stores the weapon and goes on to the level (or back to the menu)")
        .op("BackButton", &GunSelectionHandler::BackButton)
        .help("the back button: one step back along the chapter's route")
        .op("SetSpecsAndGUn", &GunSelectionHandler::SetSpecsAndGUn)
        .help("shows only the current weapon's model and details")
        .op("LevelStart", &GunSelectionHandler::LevelStart)
        .help("routine: loads the level in the background and waits for it");
}

} // namespace game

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
    if (price)
        price->gameObject().setActive(shown);
}

void GunSelectionHandler::start() {
    openAt(prefs().getInt(keys::CurrentWeaponIndexWS, 1));
}

void GunSelectionHandler::SelectVehicle() {
    const auto index = static_cast<std::size_t>(itemNumber - 1);
    const int slot = index < playerWeaponsIndex.size() ? playerWeaponsIndex[index] : 1;
    prefs().setInt(keys::CurrentWeaponIndex, slot);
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
        .field("price", &GunSelectionHandler::price)
        .field("Loading", &GunSelectionHandler::Loading)
        .op("SelectVehicle", &GunSelectionHandler::SelectVehicle)
        .op("BackButton", &GunSelectionHandler::BackButton)
        .op("SetSpecsAndGUn", &GunSelectionHandler::SetSpecsAndGUn)
        .op("LevelStart", &GunSelectionHandler::LevelStart);
}

} // namespace game

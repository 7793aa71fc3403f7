/*
 * Reads and writes the player's progress directly in the run's preference store: coins, open
 * levels, chapter marks and owned items. Nothing is cached here, so a value written through one
 * method is what the next read returns. Defaults are supplied at the time of reading and are not
 * written back.
 */
#include "game/state/GameData.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {
engine::Prefs& store() {
    return engine::runPrefs();
}

// Item 0 of every kind is owned from the start.
int ownership(std::string_view prefix, int index) {
    // The default applies only while nothing is stored under the key, so a stored value takes
    // precedence even for item 0.
    return store().getInt(keys::indexed(prefix, index), index == 0 ? 1 : 0);
}
void own(std::string_view prefix, int index) {
    store().setInt(keys::indexed(prefix, index), 1);
}
} // namespace

int GameData::Coins() {
    return store().getInt(keys::Coins, keys::CoinsDefault);
}
// Replaces the whole balance without a range check, so callers work out the new total: spending
// 200 of 500 means storing 300.
void GameData::setCoins(int value) {
    store().setInt(keys::Coins, value);
}

int GameData::GetUnlockedLevels(int chapterIndex) {
    // The free-play chapter opens with all of its levels.
    const int fallback = chapterIndex == 3 ? 10 : 1;
    // The fallback counts only until a number has been stored for this chapter.
    return store().getInt(keys::indexed(keys::UnlockedLevels, chapterIndex), fallback);
}

// Takes a total, not an increment: storing 3 over 5 leaves 3 levels open.
void GameData::UnlockLevel(int chapterIndex, int levels) {
    store().setInt(keys::indexed(keys::UnlockedLevels, chapterIndex), levels);
}

// Writes only the chapter's own mark and leaves its count of open levels as it was.
void GameData::UnlockChapter(int chapterIndex) {
    store().setInt(keys::indexed(keys::ChapterLockStatus, chapterIndex), 1);
}

// Cars, bikes and weapons share the two ownership helpers and differ only in the key prefix they
// pass.
int GameData::GetCarStatus(int carID) {
    return ownership(keys::CarID, carID);
}
void GameData::SetCarStatus(int carID) {
    own(keys::CarID, carID);
}
int GameData::GetBikeStatus(int bikeID) {
    return ownership(keys::BikeID, bikeID);
}
void GameData::SetBikeStatus(int bikeID) {
    own(keys::BikeID, bikeID);
}
int GameData::GetWeaponStatus(int weaponID) {
    return ownership(keys::WeaponStatus, weaponID);
}
void GameData::SetWeaponStatus(int weaponID) {
    own(keys::WeaponStatus, weaponID);
}

// The balance is registered with a getter and a setter, so it reads and writes like a property,
// while the rest are operations that take an index.
void GameData::describe(engine::meta::TypeBuilder<GameData>& t) {
    t.staticProperty("Coins", &GameData::Coins, &GameData::setCoins)
        .help("the player's stored coin balance; menus and levels add and spend through it")
        .staticOp("GetUnlockedLevels", &GameData::GetUnlockedLevels)
        .help("how many levels of the chapter given are open (10 in free play by default, else 1)")
        .staticOp("UnlockLevel", &GameData::UnlockLevel)
        .help("stores the number of open levels of the chapter given, as given (it can lower it)")
        .staticOp("UnlockChapter", &GameData::UnlockChapter)
        .help("marks the chapter given completed")
        .staticOp("GetCarStatus", &GameData::GetCarStatus)
        .help("1 when the car given is owned (car 0 always is)")
        .staticOp("SetCarStatus", &GameData::SetCarStatus)
        .help("marks the car given owned, for good")
        .staticOp("GetBikeStatus", &GameData::GetBikeStatus)
        .help("1 when the bike given is owned (bike 0 always is)")
        .staticOp("SetBikeStatus", &GameData::SetBikeStatus)
        .help("marks the bike given owned, for good")
        .staticOp("GetWeaponStatus", &GameData::GetWeaponStatus)
        .help("1 when the weapon given is owned (weapon 0 always is)")
        .staticOp("SetWeaponStatus", &GameData::SetWeaponStatus)
        .help("marks the weapon given owned, for good");
}

} // namespace game

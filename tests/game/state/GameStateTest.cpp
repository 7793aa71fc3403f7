/*
 * Checks stored progress and run-wide state from both ends. GameData's static calls turn a chapter
 * or item index into a key and read or write an integer in the preference store, so a value they
 * write is still there after startRun(). GameManager's fields and currentChapter() return to their
 * initial values when startRun() begins another run. The tests therefore write by one route and
 * look by another: through `prefs`, after a new run, or by name through the type registry.
 */
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {

using game::GameData;
using game::GameManager;

// One run of the app on a store that outlives it, as a device has.
class GameStateTest : public ::test::DeviceRun {
  protected:
    GameStateTest() : DeviceRun({&game::registerGameTypes}) { startRun(); }
};

TEST_F(GameStateTest, AnEmptyStoreReadsTheFirstRunDefaults) {
    EXPECT_EQ(GameData::Coins(), 83'886'080);
    for (int chapter = 0; chapter <= 2; ++chapter)
        EXPECT_EQ(GameData::GetUnlockedLevels(chapter), 1);
    // With nothing stored, the default depends on the chapter: 0 to 2 open one level, 3 opens ten.
    EXPECT_EQ(GameData::GetUnlockedLevels(3), 10);
    EXPECT_EQ(GameData::GetCarStatus(0), 1);
    EXPECT_EQ(GameData::GetBikeStatus(0), 1);
    EXPECT_EQ(GameData::GetWeaponStatus(0), 1);
    for (int item = 1; item <= 5; ++item) {
        EXPECT_EQ(GameData::GetCarStatus(item), 0);
        EXPECT_EQ(GameData::GetBikeStatus(item), 0);
        EXPECT_EQ(GameData::GetWeaponStatus(item), 0);
    }
    EXPECT_FALSE(prefs.hasKey("ChapterLockStatus0"));
    // Reading a default writes nothing.
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    EXPECT_FALSE(prefs.hasKey("Coins"));
}

TEST_F(GameStateTest, CoinsStoreExactlyTheValuePassed) {
    // Negative balances and both integer limits come back unchanged, so the setter neither clamps
    // nor rejects; a caller that needs a floor of zero must check first.
    for (int value : {0, -1, -500, 1, 83'886'580, INT_MAX, INT_MIN}) {
        GameData::setCoins(value);
        EXPECT_EQ(GameData::Coins(), value);
        // The fallback 7 is not among the values, so a missing key cannot pass for a stored one.
        EXPECT_EQ(prefs.getInt("Coins", 7), value);
    }
}

TEST_F(GameStateTest, KeysAreThePrefixFollowedByTheDecimalIndex) {
    struct Case {
        void (*write)(int);
        int index;
        const char* key;
    };
    // The two-digit indices show that the number is appended whole and without padding.
    const Case cases[] = {
        {&GameData::UnlockChapter, 0, "ChapterLockStatus0"},
        {&GameData::UnlockChapter, 2, "ChapterLockStatus2"},
        {&GameData::SetCarStatus, 1, "CarID_1"},
        {&GameData::SetCarStatus, 12, "CarID_12"},
        {&GameData::SetBikeStatus, 3, "BikeID_3"},
        {&GameData::SetWeaponStatus, 10, "WeaponStatus_10"},
    };
    for (const Case& c : cases) {
        // These setters take only an index and store 1; the fallback 0 below exposes a write to
        // another key.
        c.write(c.index);
        EXPECT_EQ(prefs.getInt(c.key, 0), 1) << c.key;
    }
    GameData::UnlockLevel(2, 4);
    EXPECT_EQ(prefs.getInt("UnlockedLevels_2", 0), 4);
    EXPECT_EQ(game::keys::indexed("UnlockedLevels_", 10), "UnlockedLevels_10");
}

// The last write wins, with no maximum taken: 3 then 2 leaves 2. Replaying an early level could
// therefore lower progress unless the caller compares first.
TEST_F(GameStateTest, UnlockLevelStoresTheNumberUnchangedEvenWhenLower) {
    GameData::UnlockLevel(0, 3);
    GameData::UnlockLevel(0, 2);
    EXPECT_EQ(GameData::GetUnlockedLevels(0), 2);
    // A stored value wins over the free-play chapter's default, even 1.
    GameData::UnlockLevel(3, 1);
    EXPECT_EQ(GameData::GetUnlockedLevels(3), 1);
}

TEST_F(GameStateTest, OwnershipIsTheStoredIntegerAndOnlyOneCountsAsOwned) {
    EXPECT_EQ(GameData::GetCarStatus(1), 0);
    GameData::SetCarStatus(1);
    EXPECT_EQ(GameData::GetCarStatus(1), 1);
    startRun(); // every later run sees it
    EXPECT_EQ(GameData::GetCarStatus(1), 1);

    // Written directly because the setter takes no value. The getter hands back the raw 2, so
    // ownership has to be tested as == 1, not as non-zero.
    prefs.setInt("BikeID_2", 2);
    EXPECT_EQ(GameData::GetBikeStatus(2), 2);
    EXPECT_NE(GameData::GetBikeStatus(2), 1);
    // A value of another type under the key reads as the default.
    prefs.setFloat("WeaponStatus_0", 1.f);
    EXPECT_EQ(GameData::GetWeaponStatus(0), 1);
    prefs.setString("CarID_3", "1");
    // Item 3 defaults to 0, so text converted to a number would show here as 1.
    EXPECT_EQ(GameData::GetCarStatus(3), 0);
}

TEST_F(GameStateTest, TheFirstInstanceOfARunHasTheInitialValues) {
    EXPECT_EQ(GameManager::currentChapter(), 0);
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.CurrentLevel, 1);
    EXPECT_EQ(gm.CurrentChracter, 1);
    EXPECT_TRUE(gm.isFirsttime);
    EXPECT_EQ(gm.CurrentBike, 0);
    EXPECT_EQ(gm.CurrentCar, 0);
    EXPECT_FALSE(gm.GameStatus.has_value());
    EXPECT_EQ(gm.SessionStatus, 0);
    EXPECT_FALSE(gm.isgamestart);
    EXPECT_FALSE(gm.isAdsStop);
    // Repeated calls within a run give the same object.
    EXPECT_EQ(&GameManager::Instance(), &gm);
}

TEST_F(GameStateTest, GameWideStateLastsTheRunAndNotTheNext) {
    GameManager::Instance().CurrentLevel = 4;
    GameManager::Instance().GameStatus = "Loose";
    GameManager::currentChapter() = 2;
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 4);
    EXPECT_EQ(GameManager::currentChapter(), 2);
    startRun();
    // Instance() is asked again rather than kept in a reference across startRun(), so this reads
    // the new run's state.
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
    EXPECT_EQ(GameManager::currentChapter(), 0);
}

TEST_F(GameStateTest, TheRegistryReachesStaticsAndTheSingleton) {
    const engine::meta::TypeInfo* data = registry.find("GameData");
    ASSERT_NE(data, nullptr);
    const engine::meta::Value three(3);
    // The function is static, so no object is passed; the arguments go as a pointer and a count.
    const auto unlocked = data->op("GetUnlockedLevels")->call(nullptr, {&three, 1});
    ASSERT_TRUE(unlocked.ok);
    EXPECT_EQ(unlocked.value.number(), 10);

    const engine::meta::TypeInfo* gm = registry.find("GameManager");
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(gm->hasSingleton());
    std::string error;
    ASSERT_TRUE(engine::meta::writeMember(*gm, gm->singleton(), *gm->field("currentChapter"),
                                          engine::meta::Value(1), error));
    EXPECT_EQ(GameManager::currentChapter(), 1);
    engine::meta::Value status;
    ASSERT_TRUE(
        engine::meta::readMember(*gm, gm->singleton(), *gm->field("GameStatus"), status, error));
    EXPECT_TRUE(status.isNull());
    // An empty string is a value, distinct from null: writing it fills the optional instead of
    // clearing it.
    ASSERT_TRUE(engine::meta::writeMember(*gm, gm->singleton(), *gm->field("GameStatus"),
                                          engine::meta::Value(std::string()), error));
    ASSERT_TRUE(GameManager::Instance().GameStatus.has_value());
    EXPECT_EQ(*GameManager::Instance().GameStatus, "");
}

} // namespace

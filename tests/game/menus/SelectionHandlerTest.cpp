/*
 * Checks the bike, car and weapon screens, scenes 3, 4 and 5: where Select and Back lead, what is
 * stored, how prices and coins are shown, and how the preview reacts to the pointer. The route
 * depends on the chapter, the level and the stored IsDirect key, which openOn() puts in place
 * before the screen starts. An action only requests a scene, so sceneAfter() runs the frames that
 * carry it out. The coin tests follow a reward from the count on screen to the stored balance.
 */
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/menus/BikeSelectionHandler.h"
#include "game/menus/CarSelectionHandler.h"
#include "game/menus/CoinCountUp.h"
#include "game/menus/GunSelectionHandler.h"
#include "game/menus/VehicleSelectionHandler.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"
#include "kits/ads/AdSdk.h"
#include "tests/game/menus/MenuFixture.h"

#include <optional>
#include <string>

namespace {

using game::GameData;
using game::GameManager;

class SelectionHandlerTest : public ::test::MenuFixture {
  protected:
    // A fresh run, started on the start-up scene (whose sound manager the run keeps), then on
    // selection scene `index` with the chapter and level a route would have set.
    void openOn(int index, int chapter, int level, int isDirect = 0) {
        // The order matters: the run must exist before a scene is opened, and the key, chapter and
        // level must be set before the selection screen starts and reads them. References taken
        // before this call are dead after it.
        newRun();
        prefs.setInt(game::keys::IsDirect, isDirect);
        open(0);
        GameManager::currentChapter() = chapter;
        GameManager::Instance().CurrentLevel = level;
        open(index);
    }
    // The scene requested by the frame after an action, if any.
    std::optional<int> sceneAfter() {
        // Compares scene numbers, so a reload of the same scene also counts as no change. The
        // second frame is there because a requested load is performed at the start of the next
        // one.
        const int before = sceneIndex();
        engine->frame();
        engine->frame();
        return sceneIndex() == before ? std::nullopt : std::optional<int>(sceneIndex());
    }
    std::string label(const std::string& path) { return component<engine::ui::Text>(path).text; }
};

TEST_F(SelectionHandlerTest, BikeSelectGoesOnByChapterAndLevel) {
    struct Case {
        int chapter, level;
        int scene, bike, car;
    };
    // Bike 1 is chosen in each case; chapter 1 takes the first bike and car whatever was chosen.
    const Case cases[] = {
        {0, 3, 5, 1, 0}, {3, 1, 4, 1, 0}, {3, 2, 5, 1, 0}, {1, 5, 5, 1, 1}, {2, 1, 5, 1, 0}};
    // In chapter 3 the level decides: level 1 goes on to the car screen, scene 4, and level 2
    // straight to the weapons, scene 5. Chapter 1 is the only one here that also sets a car.
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " level " + std::to_string(c.level));
        openOn(3, c.chapter, c.level);
        component<game::BikeSelectionHandler>("/Selection").SelectVehicle();
        EXPECT_EQ(GameManager::Instance().CurrentBike, c.bike);
        EXPECT_EQ(GameManager::Instance().CurrentCar, c.car);
        EXPECT_EQ(sceneAfter(), c.scene);
    }
}

TEST_F(SelectionHandlerTest, BackRetracesEachRoute) {
    struct Case {
        int screen, chapter, level, isDirect;
        std::optional<int> scene;
    };
    // On the weapon screen IsDirect wins over the chapter: chapter 0 goes back to the main menu
    // with it and to the bikes without it. On the bike screen it makes no difference in the last
    // row. Rows without a scene are combinations that no route produces, and there Back does
    // nothing.
    const Case cases[] = {
        {5, 0, 1, 1, 1},
        {5, 0, 1, 0, 3},
        {5, 1, 1, 0, 4},
        {5, 2, 4, 0, 2},
        {5, 3, 2, 0, 2},
        {5, 3, 1, 0, 4},
        {5, 3, 3, 0, std::nullopt},
        {4, 3, 1, 0, 3},
        {4, 1, 6, 0, 2},
        {4, 0, 1, 0, std::nullopt},
        {3, 2, 1, 0, 2},
        {3, 0, 9, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("screen " + std::to_string(c.screen) + " chapter " +
                     std::to_string(c.chapter) + " level " + std::to_string(c.level) + " direct " +
                     std::to_string(c.isDirect));
        openOn(c.screen, c.chapter, c.level, c.isDirect);
        // Goes through the button and not the handler, so the button's wiring in the scene is
        // tested as well.
        press("/Canvas/Back");
        EXPECT_EQ(sceneAfter(), c.scene);
    }
}

TEST_F(SelectionHandlerTest, WeaponSelectStoresBothKeysAndStartsTheLevelOrReturnsToTheMenu) {
    openOn(5, 2, 2);
    auto& guns = component<game::GunSelectionHandler>("/Selection");
    // The 4 matches the zero-based index stored below for weapon 5, where the browsing ends.
    GameData::SetWeaponStatus(4);
    // The steps run 1, 2, 1, 6, 5: the ring has six weapons and turns past the first to the last.
    guns.RightFun();
    guns.LeftFun();
    guns.LeftFun(); // wraps to the last weapon
    EXPECT_TRUE(active("/Canvas/Details/Weapon6"));
    guns.LeftFun();
    EXPECT_EQ(guns.itemNumber, 5);
    records.clearMark();
    guns.SelectVehicle();
    // The two keys hold the same weapon counted differently: item 5 is stored as index 4 in one
    // and as 5 in the other. They have to be written together to stay in step.
    EXPECT_EQ(prefs.getInt(game::keys::CurrentWeaponIndex, -1), 4);
    EXPECT_EQ(prefs.getInt(game::keys::CurrentWeaponIndexWS, -1), 5);
    EXPECT_TRUE(active("/Dialogs/Loading"));
    EXPECT_EQ(interstitials(), std::vector<int>{6});
    EXPECT_EQ(sceneAfter(), 6);

    // Opened from the main menu: the same keys, no ad, back to the menu; it opens on weapon 5.
    openOn(5, 2, 2, 1);
    // The stored keys survive the new run, which is why this screen opens on weapon 5 and not on
    // the first.
    auto& direct = component<game::GunSelectionHandler>("/Selection");
    EXPECT_EQ(direct.itemNumber, 5);
    EXPECT_TRUE(active("/Canvas/Details/Weapon5"));
    records.clearMark();
    direct.SelectVehicle();
    EXPECT_TRUE(interstitials().empty());
    EXPECT_EQ(sceneAfter(), 1);
}

TEST_F(SelectionHandlerTest, AStoredWeaponOutsideTheRingOpensOnTheFirst) {
    // The ring ends at 6, so 9 names no weapon and must not be used as a position.
    prefs.setInt(game::keys::CurrentWeaponIndexWS, 9);
    openOn(5, 2, 1);
    EXPECT_EQ(component<game::GunSelectionHandler>("/Selection").itemNumber, 1);
    EXPECT_TRUE(active("/Canvas/Details/Weapon1"));
}

TEST_F(SelectionHandlerTest, TheRewardedCoinsCountUpWithSixTicksAndAreStoredWhenTheCountEnds) {
    GameData::setCoins(700);
    openOn(4, 1, 1);
    // Frames of 0.01 s, so that the 0.12 s gaps between ticks are whole frames.
    engine->setFrameRate(100);
    // Taken before the video completes, as the zero point for the tick times below.
    const double event = engine->time().realtime;
    kits::ads::AdSdk::Instance().completeRewardedVideo();
    runFor(1.0);
    EXPECT_EQ(label("/Canvas/Coins/Balance"), "700");
    runFor(0.5);
    // At 1.5 s the count is under way, so the label lies strictly between the old balance and the
    // new one.
    const int shown = std::stoi(label("/Canvas/Coins/Balance"));
    EXPECT_GT(shown, 700);
    EXPECT_LT(shown, 800);
    EXPECT_EQ(GameData::Coins(), 700) << "stored only when the count ends";
    // At 2.1 s in all the count is over, and the label and the stored balance agree again.
    runFor(0.6);
    EXPECT_EQ(label("/Canvas/Coins/Balance"), "800");
    EXPECT_EQ(GameData::Coins(), 800);
    // A frame, then 1 s, then every 0.12 s: at 1.0, 1.12, 1.24, 1.36, 1.48 and 1.6 s.
    const std::vector<double> ticks = playTimes("coin_add");
    // At 100 frames a second the tolerance below is two and a half frames, and a gap of 0.12 s is
    // twelve.
    ASSERT_EQ(ticks.size(), 6u);
    for (std::size_t k = 0; k < ticks.size(); ++k)
        EXPECT_NEAR(ticks[k] - event, 1.0 + 0.12 * static_cast<double>(k), 0.025) << k;
}

TEST_F(SelectionHandlerTest, PricesAreWrittenWithGroupSeparatorsOnTheVehicleScreens) {
    struct Case {
        int value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                          {12000, "12,000"}, {1234567, "1,234,567"}, {-5000, "-5,000"}};
    // Groups of three are counted from the right and the sign is left out of the count, so -5000
    // becomes -5,000 and 999 stays whole.
    for (const Case& c : cases)
        EXPECT_EQ(game::VehicleSelectionHandler::groupedNumber(c.value), c.text);
    openOn(4, 1, 1);
    component<game::CarSelectionHandler>("/Selection").RightFun();
    EXPECT_EQ(label("/Canvas/Price/Amount"), "5,000");
    openOn(5, 2, 1);
    // One step left from the first weapon wraps to the last. Its price is shown without a
    // separator, unlike the car's.
    component<game::GunSelectionHandler>("/Selection").LeftFun();
    EXPECT_EQ(label("/Canvas/Price"), "9000");
}

TEST_F(SelectionHandlerTest, OwedCoinsAreStoredWhenSettledAndTheirCountUpStops) {
    GameData::setCoins(10);
    game::coins::OwedCoins owed;
    int steps = 0;
    const auto first = owed.begin(100);
    // Ties the running count-up to the first debt, so that settling can stop it. The callback
    // refers to the local counter, which has to outlive it.
    owed.track(first, game::coins::countUp(0, 100, 0.f, [&steps](const int&) { ++steps; }));
    const auto second = owed.begin(50);
    // Replaces the second debt of 50 and does not add to it: 100 + 20 leaves 120 owed.
    owed.setOwed(second, 20);
    EXPECT_EQ(owed.owed(), 120);
    // Pays the whole debt at once without waiting for a count: 10 + 120 = 130. The amount owed
    // drops to 0, which makes the second settle() below harmless.
    owed.settle();
    EXPECT_EQ(GameData::Coins(), 130);
    EXPECT_EQ(owed.owed(), 0);
    // No frame has run since the count-up was made, so it would take its first steps here if it
    // were still alive.
    runFor(2.0);
    EXPECT_EQ(steps, 0) << "the count-up was stopped";
    owed.settle();
    EXPECT_EQ(GameData::Coins(), 130) << "nothing is paid twice";
}

TEST_F(SelectionHandlerTest, HoldingThePointerTurnsThePreviewAndFadesTheInterfaceOut) {
    openOn(3, 0, 1);
    auto& bikes = component<game::BikeSelectionHandler>("/Selection");
    auto& group = component<engine::ui::CanvasGroup>("/Canvas");
    engine::input::InputSystem& input = *engine::runSystem<engine::input::InputSystem>();
    runFor(0.5);
    // Without input the preview still turns slowly, so the drag has to be told apart by a much
    // higher rate.
    EXPECT_NEAR(bikes.turnRate(), 0.015f, 0.003f) << "idling";
    input.pointerDown();
    // Forty frames of steady movement take about two thirds of a second and also count towards the
    // hold that fades the interface.
    for (int i = 0; i < 40; ++i) {
        input.pointerMove(50.f, 0.f);
        engine->frame();
    }
    EXPECT_GT(bikes.turnRate(), 0.1f);
    // The pointer is still down but no longer moving, so it is the hold and not the drag that
    // keeps the interface hidden.
    runFor(0.6);
    EXPECT_LT(group.alpha(), 0.01f) << "held for over half a second";
    input.pointerUp();
    runFor(0.6);
    EXPECT_GT(group.alpha(), 0.99f) << "released";
}

} // namespace

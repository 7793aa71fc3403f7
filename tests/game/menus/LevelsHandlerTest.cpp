/*
 * Drives the level list, scene 2, and checks what a chapter shows and where a chosen level leads.
 * The tests put unlock counts, stored keys or the current chapter in place before the screen reads
 * them, then open the scene and, in all but the return from a level, go straight to
 * SelectChapter(). PlayLevel() comes after a chapter is selected, because the route depends on
 * both numbers. Results are read back from the scene objects, GameManager, the stored keys, the
 * sounds played and the ad calls.
 */
#include "game/menus/LevelsHandler.h"
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"
#include "tests/game/menus/MenuFixture.h"

#include <optional>
#include <string>

namespace {

using game::GameData;
using game::GameManager;
using game::LevelsHandler;

class LevelsHandlerTest : public ::test::MenuFixture {
  protected:
    // Looked up afresh on each call, because opening a scene or starting a run replaces the
    // component and a kept reference would dangle.
    LevelsHandler& levels() { return component<LevelsHandler>("/LevelsController"); }
    // Both numbers go into the path unchanged: chapters count from 0 and levels from 1.
    std::string card(int chapter, int level) {
        return "/Canvas/Levels/Chapter" + std::to_string(chapter) + "/Viewport/Content/Level" +
               std::to_string(level);
    }
    bool pressable(int chapter, int level) {
        return component<engine::ui::Button>(card(chapter, level)).interactable;
    }
    // False also when the card has no badge object at all, since active() treats a missing path as
    // inactive.
    bool badged(int chapter, int level) { return active(card(chapter, level) + "/Badge"); }
    float scroll(int chapter) {
        return component<engine::ui::ScrollRect>("/Canvas/Levels/Chapter" + std::to_string(chapter))
            .horizontalNormalizedPosition();
    }
};

TEST_F(LevelsHandlerTest, OpenLevelsBadgesAndScrollFollowTheUnlockedCount) {
    struct Case {
        int unlocked;
        float scroll;
        bool offerShown;
    };
    // Rising counts: the offer is only ever hidden, once a chapter is fully open.
    const Case cases[] = {{1, 0.f, true}, {2, 0.1f, true}, {5, 0.4f, true}, {10, 0.9f, false}};
    open(2);
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked));
        GameData::UnlockLevel(1, c.unlocked);
        levels().SelectChapter(1);
        for (int level = 1; level <= 10; ++level) {
            EXPECT_EQ(pressable(1, level), level <= c.unlocked) << "level " << level;
            // The newest open level has no badge yet: with 5 unlocked, levels 1 to 4 carry one and
            // level 5 is only pressable.
            EXPECT_EQ(badged(1, level), level < c.unlocked) << "level " << level;
        }
        // The expected position is (unlocked - 1) / 10, so 5 unlocked levels give 0.4 and the full
        // ten give 0.9.
        EXPECT_NEAR(scroll(1), c.scroll, 1e-6);
        EXPECT_EQ(active("/Canvas/Levels/UnlockLevels"), c.offerShown);
        // The chapter is selected again in each case without reopening the scene, so the list has
        // to be refilled and not appended to.
        EXPECT_EQ(levels().LevelButtons.size(), 10u);
    }
}

TEST_F(LevelsHandlerTest, TheFreePlayChapterKeepsItsButtonsAndNeverScrolls) {
    open(2);
    // A position away from the start, so that a scroll back to 0 would be noticed.
    component<engine::ui::ScrollRect>("/Canvas/Levels/Chapter3")
        .setHorizontalNormalizedPosition(0.5f);
    levels().SelectChapter(3);
    EXPECT_TRUE(component<engine::ui::Button>("/Canvas/Levels/Chapter3/Viewport/Content/FreeMode")
                    .interactable);
    EXPECT_TRUE(component<engine::ui::Button>("/Canvas/Levels/Chapter3/Viewport/Content/ZombieMode")
                    .interactable);
    EXPECT_FLOAT_EQ(scroll(3), 0.5f);
    EXPECT_FALSE(active("/Canvas/Levels/UnlockLevels"));
    EXPECT_EQ(levels().LevelButtons.size(), 2u);
}

TEST_F(LevelsHandlerTest, TheJustWonCardGrowsStarByStarWithASoundEach) {
    prefs.setInt(game::keys::LevelCardAnimation, 1);
    // With three levels unlocked, level 2 is the one just won, so its stars are the ones that
    // grow.
    GameData::UnlockLevel(0, 3);
    open(2);
    const double opened = engine->time().realtime;
    levels().SelectChapter(0);
    // Selecting the chapter uses up the request, so the animation does not play again on the next
    // visit.
    EXPECT_EQ(prefs.getInt(game::keys::LevelCardAnimation, 0), 0);
    const std::string badge = card(0, 2) + "/Badge/Star";
    for (int k = 1; k <= 3; ++k)
        EXPECT_FLOAT_EQ(at(badge + std::to_string(k))->transform().localScale().x, 0.f);
    EXPECT_FLOAT_EQ(at(card(0, 1) + "/Badge/Star1")->transform().localScale().x, 1.f)
        << "only the card just won";
    runFor(2.0);
    for (int k = 1; k <= 3; ++k)
        EXPECT_FLOAT_EQ(at(badge + std::to_string(k))->transform().localScale().x, 1.f);
    // Each star lands 0.25 s after it starts: at 1.0, 1.25 and 1.5 s (give or take the frame the
    // tween waits before it first moves).
    const std::vector<double> sounds = playTimes("badge_fire");
    // The loop below indexes three entries, so a wrong count has to stop the test here.
    ASSERT_EQ(sounds.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(sounds[k] - opened, 1.0 + 0.25 * k, 1.5 / 60.0) << k;
}

TEST_F(LevelsHandlerTest, ChoosingALevelRecordsItAndLeavesByTheChaptersRoute) {
    struct Case {
        int chapter, level;
        std::optional<int> scene;
        int bike, car; // what the route sends along (0: nothing chosen)
    };
    // Chapter 3 is routed by level: level 1 goes to scene 3 with nothing chosen, level 2 to scene
    // 5 with the first bike and car, and level 3 nowhere. In the other chapters the chapter alone
    // decides.
    const Case cases[] = {
        {0, 4, 3, 0, 0}, {1, 2, 4, 1, 0}, {2, 7, 5, 1, 1},
        {3, 1, 3, 0, 0}, {3, 2, 5, 1, 1}, {3, 3, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chapter " + std::to_string(c.chapter) + " level " + std::to_string(c.level));
        // The previous case may have left scene 2 and set a bike and a car, so each case begins in
        // its own run.
        newRun();
        GameData::UnlockLevel(c.chapter, 10);
        open(2);
        levels().SelectChapter(c.chapter);
        records.clearMark();
        levels().PlayLevel(c.level);
        GameManager& gm = GameManager::Instance();
        EXPECT_EQ(gm.CurrentLevel, c.level);
        EXPECT_EQ(gm.SessionStatus, 1);
        EXPECT_EQ(gm.CurrentBike, c.bike);
        EXPECT_EQ(gm.CurrentCar, c.car);
        EXPECT_EQ(active("/Loading/LoadScreen"), c.scene.has_value());
        // The four waits bracket two moments after PlayLevel(): the ad falls between 0.95 and 1.05
        // s, and the scene changes between 3.95 and 4.05 s. A level without a route still records
        // the choice but shows no ad and stays on scene 2.
        runFor(0.95);
        EXPECT_TRUE(interstitials().empty());
        runFor(0.1);
        EXPECT_EQ(interstitials(), c.scene ? std::vector<int>{5} : std::vector<int>{});
        runFor(2.9);
        EXPECT_EQ(sceneIndex(), 2);
        runFor(0.1);
        EXPECT_EQ(sceneIndex(), c.scene.value_or(2));
    }
}

TEST_F(LevelsHandlerTest, BackFromALevelOpensItsChaptersListOnceAndTheBackKeyLeavesForTheMenu) {
    prefs.setInt(game::keys::BackFromGP, 1);
    GameManager::currentChapter() = 2;
    open(2);
    EXPECT_TRUE(active("/Canvas/Levels/Chapter2"));
    EXPECT_FALSE(active("/Canvas/Chapters"));
    // The default of 1 makes a missing key fail too: the flag has to be stored as 0.
    EXPECT_EQ(prefs.getInt(game::keys::BackFromGP, 1), 0);
    open(2);
    EXPECT_TRUE(active("/Canvas/Chapters")) << "the flag was used up";
    levels().SelectChapter(0);
    engine::runSystem<engine::input::InputSystem>()->pressBack();
    // Two frames are needed: one in which the screen sees the key and requests the menu, and one
    // that performs the load.
    engine->frame();
    engine->frame();
    EXPECT_EQ(sceneIndex(), 1);
}

} // namespace

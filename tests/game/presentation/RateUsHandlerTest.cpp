// The rate-us dialog on a menu screen (tests/data/scenes/rate_menu.json): visits counted in
// the store across scene loads and runs, the intervals by last answer, stars and answers.
#include "game/presentation/RateUsHandler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/state/PrefKeys.h"
#include "tests/game/presentation/PresentationFixture.h"

#include <string>
#include <vector>

namespace {

// The base constructor has already started a run, so construction only has to hand the new world
// its scenes. The destructor shuts the engine down in its body because `loader` is destroyed right
// after it and before the base class, so shutdown still finds the loader alive.
class RateUsHandlerTest : public test::PresentationFixture {
  protected:
    RateUsHandlerTest() : loader(registry, PURSUIT_TEST_DATA "/scenes") { setUpRun(); }
    ~RateUsHandlerTest() override { engine->shutdown(); }

    // A new run of the app on the same device (the store and the call records outlive it).
    void restart() {
        // newRun() must come first: the build table and the scene builder belong to the new run's
        // world, so they are set again on each start.
        newRun();
        setUpRun();
    }
    void setUpRun() {
        // The positions matter, since visit() loads by index: 0 is the screen with the dialog, 1
        // is the screen to come from.
        world().setBuildTable({"rate_menu.json", "time_other.json"});
        world().setSceneBuilder(loader.builder());
    }
    // Opens the dialog's screen from another one; returns whether the dialog shows.
    bool visit() {
        world().loadScene(1);
        // This frame carries out the first load before the second is requested, so each visit
        // really leaves the dialog's screen and enters it afresh.
        frames(1);
        world().loadScene(0);
        frames(2); // the load, then the start step
        return dialogShown();
    }
    // Which visits of `count` show the dialog, numbered from 1.
    std::vector<int> shownAt(int count) {
        std::vector<int> out;
        // Numbering starts at 1 on each call, so results are relative to the call and not to the
        // run.
        for (int i = 1; i <= count; ++i)
            if (visit())
                out.push_back(i);
        return out;
    }
    bool dialogShown() {
        engine::GameObject* d = world().findByPath("/RateUs/Dialog");
        // A missing dialog object counts as not shown, so this also works while another scene is
        // loaded.
        return d && d->activeSelf();
    }
    void press(const std::string& path) {
        engine::GameObject* o = world().findByPath(path);
        // ASSERT_NE leaves only this helper, which avoids the null dereference below; the calling
        // test carries on with a recorded failure.
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->getComponent<engine::ui::Button>()->click()) << path;
    }
    int starsShown() {
        int n = 0;
        // Each active Filled image adds 1 and each inactive one 0. The lookups are not checked for
        // null, so the dialog's scene must be loaded.
        for (int i = 1; i <= 5; ++i)
            n += world()
                     .findByPath("/RateUs/Dialog/Stars/Star" + std::to_string(i) + "/Filled")
                     ->activeSelf();
        return n;
    }
    game::RateUsHandler& handler() {
        return *world().findByPath("/RateUs")->getComponent<game::RateUsHandler>();
    }
    std::vector<std::string> urls() const {
        std::vector<std::string> out;
        for (const auto* r : records.since("device", "openURL"))
            out.push_back(r->args.at(0));
        return out;
    }
    int stored(std::string_view key, int def) const { return prefs.getInt(key, def); }

    engine::SceneLoader loader;
};

} // namespace

TEST_F(RateUsHandlerTest, AFreshInstallShowsTheDialogOnEveryThirdVisitOfTheRun) {
    // Visit 3 and visit 6 show the dialog and start the count over, so visit 7 leaves 1 in the
    // store.
    EXPECT_EQ(shownAt(7), (std::vector<int>{3, 6}));
    EXPECT_EQ(stored(game::keys::NoOfTimesPlayed, -1), 1) << "counted since the last showing";
}

TEST_F(RateUsHandlerTest, EachNewRunCountsFromItsFirstVisitWhateverWasStored) {
    EXPECT_EQ(shownAt(2), std::vector<int>{});
    EXPECT_EQ(stored(game::keys::NoOfTimesPlayed, -1), 2);
    restart();
    EXPECT_EQ(shownAt(2), std::vector<int>{}) << "the third visit overall, the first of this run";
    // The numbering has restarted, so this 1 is the third visit since restart().
    EXPECT_EQ(shownAt(1), std::vector<int>{1});
    restart();
    // Set before the first visit of the run: even a stored 9, well past the interval of 3, does
    // not bring the dialog up early.
    prefs.setInt(game::keys::NoOfTimesPlayed, 9);
    EXPECT_EQ(shownAt(3), std::vector<int>{3});
}

TEST_F(RateUsHandlerTest, TheNextShowingDependsOnTheLastAnswer) {
    // The stored answer selects the interval: 3 gives every 6th visit, 2 every 3rd and 1 every
    // 10th, so twelve visits hold two, four and one showings.
    struct Case {
        const char* what;
        std::vector<std::string> presses; // on the shown dialog, in order
        int response;                     // stored answer afterwards
        std::vector<std::string> opened;  // URLs opened by the answer
        std::vector<int> nextShown;       // of the following 12 visits
    };
    const std::string mail = "mailto:support@pursuit-game.com?subject=";
    const std::string store = "https://play.google.com/store/apps/details?id=";
    const std::vector<Case> cases = {
        {"no", {"/RateUs/Dialog/No"}, 3, {}, {6, 12}},
        {"later", {"/RateUs/Dialog/Later"}, 2, {}, {3, 6, 9, 12}},
        {"yes without a star: the e-mail", {"/RateUs/Dialog/Yes"}, 2, {mail}, {3, 6, 9, 12}},
        {"yes with three stars: the e-mail",
         {"/RateUs/Dialog/Stars/Star3", "/RateUs/Dialog/Yes"},
         2,
         {mail},
         {3, 6, 9, 12}},
        {"yes with four stars: the store page",
         {"/RateUs/Dialog/Stars/Star4", "/RateUs/Dialog/Yes"},
         1,
         {store},
         {10}},
        {"yes with five stars: the store page",
         {"/RateUs/Dialog/Stars/Star5", "/RateUs/Dialog/Yes"},
         1,
         {store},
         {10}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty store and a moved record mark, so neither the previous
        // answer nor its opened URLs leak in. The restart comes after, so the new run begins on
        // that empty store.
        prefs = engine::Prefs::inMemory();
        records.clearMark();
        restart();
        ASSERT_EQ(shownAt(3), std::vector<int>{3}) << c.what;
        for (const std::string& p : c.presses)
            press(p);
        EXPECT_FALSE(dialogShown()) << c.what;
        EXPECT_EQ(stored(game::keys::RatingResponse, 2), c.response) << c.what;
        std::vector<std::string> opened = urls();
        // Equal sizes are asserted first because the loop indexes both lists with one counter.
        ASSERT_EQ(opened.size(), c.opened.size()) << c.what;
        for (std::size_t i = 0; i < opened.size(); ++i)
            EXPECT_EQ(opened[i].rfind(c.opened[i], 0), 0u) << c.what << ": " << opened[i];
        EXPECT_EQ(shownAt(12), c.nextShown) << c.what;
    }
}

TEST_F(RateUsHandlerTest, AnUnknownAnswerLeavesTheDialogUpAndTheStoreAlone) {
    shownAt(3);
    ASSERT_TRUE(dialogShown());
    handler().eventHandler("maybe");
    EXPECT_TRUE(dialogShown());
    EXPECT_FALSE(prefs.hasKey(game::keys::RatingResponse));
}

TEST_F(RateUsHandlerTest, AStarShowsItselfAndTheOnesBeforeIt) {
    shownAt(3);
    press("/RateUs/Dialog/Stars/Star4");
    EXPECT_EQ(starsShown(), 4);
    press("/RateUs/Dialog/Stars/Star2");
    EXPECT_EQ(starsShown(), 2);
    EXPECT_EQ(handler().starsCount, 2);
    handler().StarsButton(9); // a scene binding beyond the images: all shown, nothing breaks
    EXPECT_EQ(starsShown(), 5);
    handler().StarsButton(-1);
    EXPECT_EQ(starsShown(), 0);
}

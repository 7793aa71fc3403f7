/*
 * Covers the start-up scene 0 with its consent question and the main menu in scene 1. A stored
 * answer, or a press of Yes or No, starts the ad SDK and lets the loading bar run, which in turn
 * opens the menu. Stored keys outlive newRun() while the scenes do not, so the tests delete or set
 * keys first and then start a run. Scene 2 serves only as somewhere to go when leaving the menu.
 */
#include "engine/audio/AudioSource.h"
#include "game/menus/MainMenuHandler.h"
#include "game/presentation/ConsentScript.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"
#include "kits/ads/AdSdk.h"
#include "kits/ads/AdsRecords.h"
#include "tests/game/menus/MenuFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using game::GameData;
using game::GameManager;

class MainMenuAndConsentTest : public ::test::MenuFixture {};

TEST_F(MainMenuAndConsentTest, TheFirstOpeningOfARunLeavesTheMusicAndLaterOnesRestartIt) {
    // Every opening of the menu also hears its own copy of the sound manager start the music
    // once as it wakes, before the copy removes itself: one play. A restart is a second.
    open(0); // the kept sound manager starts the menu music as it is made
    std::size_t plays = playTimes("menu_music").size();
    EXPECT_EQ(plays, 1u);
    open(1);
    // The flag is already down after this opening, although the opening itself did not restart the
    // music; later ones find it down and do.
    EXPECT_FALSE(GameManager::Instance().isFirsttime);
    EXPECT_EQ(playTimes("menu_music").size(), plays + 1) << "not restarted";
    for (int opening = 2; opening <= 3; ++opening) {
        open(2);
        // Counted again after leaving the menu, so that only the plays added by the next opening
        // are compared: one from the copy and one from the restart.
        plays = playTimes("menu_music").size();
        open(1);
        EXPECT_EQ(playTimes("menu_music").size(), plays + 2) << "restarted at opening " << opening;
    }
}

TEST_F(MainMenuAndConsentTest, TheMenuRecordsItselfAndUnmutesTheMusicTheLevelMuted) {
    open(0);
    // The reference stays usable after open(1), because the sound manager is kept across scene
    // loads.
    engine::audio::AudioSource& music = component<engine::audio::AudioSource>("/SoundManager");
    music.mute = true;
    open(1);
    EXPECT_FALSE(music.mute);
    EXPECT_EQ(game::MainMenuHandler::instance().get(),
              &component<game::MainMenuHandler>("/MainMenu"));
    open(2);
    EXPECT_FALSE(game::MainMenuHandler::instance()) << "the recorded menu is gone with its scene";
}

TEST_F(MainMenuAndConsentTest, TheStoredAnswerIsAskedOnceAndPassedOnToTheSdk) {
    struct Case {
        std::optional<int> accepted, given;
        bool asks;
        std::optional<bool> consent; // passed at start; none when the question is asked
    };
    // The first number says whether the question was answered, the second what the answer was. In
    // {0, 1} the stored yes is ignored, because the question does not count as answered.
    const Case cases[] = {
        {std::nullopt, std::nullopt, true, std::nullopt},
        {0, 1, true, std::nullopt},
        {1, 1, false, true},
        {1, 0, false, false},
        {1, std::nullopt, false, false}, // answered before the answer itself was kept
        {2, 1, false, true},             // any answered mark counts
        {1, 2, false, false},            // only 1 is a yes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.accepted.value_or(-1)) + " " +
                     std::to_string(c.given.value_or(-1)));
        prefs.deleteKey(game::keys::ConsentAccepted);
        prefs.deleteKey(game::keys::ConsentGiven);
        if (c.accepted)
            prefs.setInt(game::keys::ConsentAccepted, *c.accepted);
        if (c.given)
            prefs.setInt(game::keys::ConsentGiven, *c.given);
        newRun();
        // Marked before the scene opens, since the SDK is started while it opens and those calls
        // have to be counted.
        records.clearMark();
        open(0);
        EXPECT_EQ(active("/Consent/Dialog"), c.asks);
        EXPECT_EQ(active("/Loading"), !c.asks);
        const std::vector<bool> inits = kits::ads::initConsentsSince(records);
        // Comparing whole lists also rules out a second start of the SDK.
        EXPECT_EQ(inits, c.consent ? std::vector<bool>{*c.consent} : std::vector<bool>{});
        EXPECT_EQ(kits::ads::bannersSince(records),
                  c.asks ? std::vector<int>{} : std::vector<int>{0});
    }
}

TEST_F(MainMenuAndConsentTest, AnAnswerIsStoredAndStartsTheSdkWhoseReadyEventLoadsAVideo) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        // Only the answered mark is deleted. The yes stored by the first pass is still there in
        // the second, so the 0 read below must have been written by No().
        prefs.deleteKey(game::keys::ConsentAccepted);
        newRun();
        open(0);
        records.clearMark();
        auto& consent = component<game::ConsentScript>("/Consent");
        if (yes)
            consent.Yes();
        else
            consent.No();
        EXPECT_EQ(prefs.getInt(game::keys::ConsentAccepted, 0), 1);
        EXPECT_EQ(prefs.getInt(game::keys::ConsentGiven, -1), yes ? 1 : 0);
        EXPECT_EQ(kits::ads::initConsentsSince(records), std::vector<bool>{yes});
        EXPECT_FALSE(active("/Consent/Dialog"));
        EXPECT_TRUE(active("/Loading"));
        // The video is not requested by the answer itself but by the SDK's later ready event,
        // which arrives within the second that follows.
        EXPECT_TRUE(kits::ads::rewardedLoadsSince(records).empty());
        runFor(1.0);
        EXPECT_EQ(kits::ads::rewardedLoadsSince(records), std::vector<int>{4});
    }
}

TEST_F(MainMenuAndConsentTest,
       TheConsentScreenOpensTheMenuAboutTwoPointSevenSecondsAfterTheAnswer) {
    open(0);
    // Far longer than the bar needs to fill, so still being on scene 0 shows that it has not
    // started.
    runFor(5.0);
    EXPECT_EQ(sceneIndex(), 0) << "the bar waits for the answer";
    component<game::ConsentScript>("/Consent").Yes();
    // The menu has to open between 2.7 and 2.8 s after the answer, which fits a 0.5 s pause and
    // 223 steps of 0.01 s, 2.73 s in all.
    runFor(2.7);
    EXPECT_EQ(sceneIndex(), 0);
    runFor(0.1);
    EXPECT_EQ(sceneIndex(), 1);
}

} // namespace

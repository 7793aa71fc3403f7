/*
 * Drives the game's ad helper against a recorded device and ad SDK, then reads the records to see
 * what was asked for and in which order. Interstitial requests share one counter that sends every
 * third request to placement 0, so tests that depend on the count begin from a new run. Rewarded
 * video depends on a load that takes real time, which the tests pass by running frames. The rest
 * covers banners, URL escaping, mail and store links, and access by registered name.
 */
#include "game/ads/AdsUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "kits/KitTypes.h"
#include "kits/ads/AdSdk.h"
#include "kits/ads/AdsRecords.h"
#include "kits/device/Application.h"
#include "kits/device/DeviceRecords.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using game::AdsUtility;
using kits::ads::AdSdk;
namespace ads = kits::ads;
namespace device = kits::device;

// Starts a run with the kit and game types registered. A test can call startRun again to act as a
// restarted game, which puts the interstitial counter back to 0.
class AdsUtilityTest : public ::test::DeviceRun {
  protected:
    AdsUtilityTest() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
    }
    // Lines logged since the start of the test, in order.
    std::vector<std::string> logLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines())
            out.push_back(l.text);
        return out;
    }
    // Matches a whole logged line, not a part of one, so the placement number at the end of a
    // message counts.
    bool logged(const std::string& text) const {
        const auto lines = logLines();
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
};

// ----------------------------------------------------------------------- interstitials

TEST_F(AdsUtilityTest, EveryThirdInterstitialRequestOfARunGoesToPlacementZero) {
    struct Case {
        const char* name;
        std::vector<int> requested;
        std::vector<int> sent;
    };
    // The third and sixth requests go to 0, whoever makes them. In the mixed case these are the
    // first 2 and the second 6, so 5, 6, 2, 3, 2, 6, 5 is sent as 5, 6, 0, 3, 2, 0, 5.
    const std::vector<Case> cases{
        {"three sixes", {6, 6, 6}, {6, 6, 0}},
        {"the fourth uses its own index again", {6, 6, 6, 6}, {6, 6, 0, 6}},
        {"mixed callers share the count", {5, 6, 2, 3, 2, 6, 5}, {5, 6, 0, 3, 2, 0, 5}},
        {"a request for 0 counts like any other", {0, 3, 3}, {0, 3, 0}},
    };
    for (const Case& c : cases) {
        // Without a new run the count would carry over: the second case would still start at 0
        // after three requests, but the third would start at 1 after four.
        startRun();
        // The `Since` helpers look only at what was recorded after this point.
        records.clearMark();
        for (int index : c.requested)
            AdsUtility::showAd(index);
        EXPECT_EQ(ads::interstitialsSince(records), c.sent) << c.name;
    }
}

TEST_F(AdsUtilityTest, TheCounterCyclesOneTwoZeroAndStartsAfreshWithEachRun) {
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        AdsUtility::showAd(6);
        seen.push_back(AdsUtility::ad_Counter());
    }
    // The counter goes up before the placement is chosen, and the request that brings it round to
    // 0 is the one sent to placement 0.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

    startRun();
    EXPECT_EQ(AdsUtility::ad_Counter(), 0) << "never stored: a new run counts from 0";
    records.clearMark();
    AdsUtility::showAd(6);
    AdsUtility::showAd(6);
    // Had the count of 1 survived the restart, the second of these requests would have been the
    // third in the cycle and gone to 0.
    EXPECT_EQ(ads::interstitialsSince(records), (std::vector<int>{6, 6}));
}

TEST_F(AdsUtilityTest, TheExitAdShowsTheSdksExitDialogThenCountsAsAnInterstitialRequest) {
    // Counts as request one, with index 0. The 5 that follows is request two and keeps its index;
    // the 6 is request three and is sent to 0.
    AdsUtility::showExitAd();
    AdsUtility::showAd(5);
    AdsUtility::showAd(6);

    const auto calls = device::staticCallsSince(records);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, AdSdk::utilityClassName);
    EXPECT_EQ(calls[0].method, "showExitDialog");
    EXPECT_TRUE(calls[0].args.empty());
    EXPECT_EQ(ads::interstitialsSince(records), (std::vector<int>{0, 5, 0}))
        << "after the exit ad and one more request, the next of any caller goes to 0";

    // The dialog is asked for before the interstitial.
    const auto& all = records.all();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].name, "callStatic");
    EXPECT_EQ(all[1].name, "interstitial");
}

TEST_F(AdsUtilityTest, TheUtilityClassNameIsASetting) {
    // The accessor returns a reference, so assigning to it changes the class that the next call
    // names.
    AdsUtility::fullClassName() = "org.example.Bridge";
    AdsUtility::showExitAd();
    const auto calls = device::staticCallsSince(records);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, "org.example.Bridge");
}

// ----------------------------------------------------------------------------- banners

TEST_F(AdsUtilityTest, BannersAreForwardedAndHidingIsLogged) {
    AdsUtility::showBanner(2);
    EXPECT_EQ(AdSdk::Instance().visibleBanner(), 2);
    AdsUtility::hideBanner();
    // The visible banner is an optional value: hiding empties it and does not set it to some
    // index.
    EXPECT_FALSE(AdSdk::Instance().visibleBanner().has_value());
    EXPECT_EQ(ads::bannersSince(records), (std::vector<int>{2}));
    EXPECT_EQ(ads::bannerHidesSince(records), 1);
    EXPECT_TRUE(logged("Hiding Banner in Utils."));
}

// ----------------------------------------------------------------------- rewarded video

TEST_F(AdsUtilityTest, WithNoVideoReadyThePlayerSeesTheToastAndALoadIsRequested) {
    // Nothing has been loaded yet in this run. The press must not reach the SDK's show call; it
    // tells the player and starts a load for placement 4.
    AdsUtility::showRewardedVideo();

    EXPECT_TRUE(ads::rewardedPlaysSince(records).empty()) << "no video plays";
    EXPECT_TRUE(ads::rewardedShowsSince(records).empty()) << "nothing ready, nothing asked";
    EXPECT_EQ(ads::rewardedLoadsSince(records), (std::vector<int>{4}));
    EXPECT_EQ(device::toastsSince(records),
              (std::vector<std::string>{"No Video is Availble, Please Try Later."}));
    const auto calls = device::staticCallsSince(records);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, AdSdk::utilityClassName);
    EXPECT_TRUE(logged("Rewarded Button Clicked... showRewardedVideo"));
    EXPECT_TRUE(logged("Rewarded Button Clicked... NotRewardedVideoAvailable 4"));
    // The two log lines belong to opposite branches, so one must be present and the other absent.
    EXPECT_FALSE(logged("Rewarded Button Clicked... IsRewardedVideoAvailable 4"));
}

TEST_F(AdsUtilityTest, ASecondPressAfterTheLoadHasFinishedPlaysTheVideo) {
    // The menus wait with the game all but paused; the load runs in real time.
    engine->time().timeScale = 0.00001f;
    AdsUtility::showRewardedVideo();
    engine->runFrames(60);
    // A press during the load plays nothing and shows the toast again, which makes two.
    AdsUtility::showRewardedVideo();
    EXPECT_TRUE(ads::rewardedPlaysSince(records).empty()) << "one second in, still loading";
    EXPECT_EQ(device::toastsSince(records).size(), 2u);

    engine->runFrames(60); // two seconds since the first load
    // Leaves the first two presses out of the checks below, so their toasts and loads are not
    // counted.
    records.clearMark();
    int completed = 0;
    // Subscribed before the press, so a completion raised during the press itself would be caught.
    AdSdk::Instance().rewardedVideoCompleted().subscribe([&] { ++completed; });
    AdsUtility::showRewardedVideo();

    EXPECT_EQ(ads::rewardedPlaysSince(records), (std::vector<int>{4}));
    EXPECT_EQ(ads::rewardedLoadsSince(records), (std::vector<int>{4}))
        << "the next one is loaded at once";
    EXPECT_TRUE(device::toastsSince(records).empty());
    EXPECT_EQ(completed, 0) << "the reward follows the SDK's completion event, not the press";
    EXPECT_TRUE(logged("Rewarded Button Clicked... IsRewardedVideoAvailable 4"));

    // The show came before the load of the next video.
    const auto adCalls = records.since("ads");
    std::vector<std::string> names;
    for (const auto* r : adCalls)
        names.push_back(r->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"rewardedAvailable", "rewardedShow", "rewardedLoad"}));
}

// ------------------------------------------------------------------------ URL escaping

TEST_F(AdsUtilityTest, EscapingKeepsLettersDigitsAndUnreservedMarksAndEncodesTheRest) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases{
        {"", ""},
        {"Pursuit2", "Pursuit2"},
        {"a b  c", "a%20b%20%20c"},
        {"a+b", "a%2Bb"},
        {"-_.*", "-_.*"},
        {"Issues With: Pursuit Platform: Android",
         "Issues%20With%3A%20Pursuit%20Platform%3A%20Android"},
        {"a&b=c?d/e#f%", "a%26b%3Dc%3Fd%2Fe%23f%25"},
        {"~!'()", "%7E%21%27%28%29"},
        {"caf\xC3\xA9", "caf%C3%A9"},
        {"\n\t", "%0A%09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdsUtility::MyEscapeURL(c.in), c.out) << '"' << c.in << '"';
}

// -------------------------------------------------------------------- e-mail and store

TEST_F(AdsUtilityTest, TheFeedbackEmailCarriesTheEscapedSubjectAndBody) {
    // The plus in the address shows the difference: it stays as typed, while the spaces and colons
    // of the subject are escaped.
    AdsUtility::sendFeedbackEmail("help+ads@pursuit-game.com");
    EXPECT_EQ(
        device::urlsSince(records),
        (std::vector<std::string>{"mailto:help+ads@pursuit-game.com"
                                  "?subject=Issues%20With%3A%20Pursuit%20Platform%3A%20Android"
                                  "&body=Please%20Type%20Your%20Feedback%20Below"}))
        << "the address goes in unescaped";
}

TEST_F(AdsUtilityTest, TheFeedbackSubjectNamesTheAppAndTheRunningPlatform) {
    // Both settings change after the run has started, so the subject has to be built from their
    // values at the time of the call.
    device::Application::settings().platform = device::Platform::Desktop;
    // The space and the plus check that the product name is escaped along with the rest of the
    // subject: City%20Cop%2B.
    device::Application::settings().productName = "City Cop+";
    AdsUtility::sendFeedbackEmail(AdSdk::Instance().supportEmail());
    const auto urls = device::urlsSince(records);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], "mailto:" + AdSdk::Instance().supportEmail() +
                           "?subject=Issues%20With%3A%20City%20Cop%2B%20Platform%3A%20LinuxPlayer"
                           "&body=Please%20Type%20Your%20Feedback%20Below");
}

TEST_F(AdsUtilityTest, RateAppOpensTheStoreDetailsPageOfThisPackage) {
    AdsUtility::openRateApp();
    // The package and the host change between two calls in one run. The second address must show
    // both, so neither may be remembered from the first.
    device::Application::settings().identifier = "com.example.other";
    AdsUtility::storeHost() = "https://store.example";
    AdsUtility::openRateApp();
    EXPECT_EQ(device::urlsSince(records),
              (std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.pursuit.game",
                  "https://store.example/store/apps/details?id=com.example.other"}));
}

// ------------------------------------------------------------------------ registration

TEST_F(AdsUtilityTest, ScenariosReachTheOperationsAndTheCounterByName) {
    const engine::meta::TypeInfo* type = registry.find("AdsUtility");
    ASSERT_NE(type, nullptr);
    // A plain type, not a component: its operations are static and its field belongs to no object,
    // so the calls below pass a null instance.
    EXPECT_EQ(type->kind(), engine::meta::Kind::Plain);
    for (const char* name :
         {"showExitAd", "showAd", "showBanner", "hideBanner", "showRewardedVideo", "openRateApp",
          "sendFeedbackEmail", "MyEscapeURL", "log"}) {
        const engine::meta::OpInfo* op = type->op(name);
        ASSERT_NE(op, nullptr) << name;
        EXPECT_TRUE(op->isStatic) << name;
    }

    const engine::meta::Value six[] = {6};
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(type->op("showAd")->call(nullptr, six).ok);
    const engine::meta::FieldInfo* counter = type->field("ad_Counter");
    ASSERT_NE(counter, nullptr);
    // Two requests made by name moved the same counter that direct calls use.
    EXPECT_TRUE(engine::meta::valuesEqual(counter->get(nullptr), 2));

    std::string error;
    // Writing 0 by name restarts the cycle. The next request is then the first again and keeps its
    // 6; with the counter left at 2 it would have gone to 0.
    ASSERT_TRUE(counter->set(nullptr, engine::meta::Value(0), error)) << error;
    ASSERT_TRUE(type->op("showAd")->call(nullptr, six).ok);
    EXPECT_EQ(ads::interstitialsSince(records), (std::vector<int>{6, 6, 6}));

    const engine::meta::Value text[] = {"a b"};
    const engine::meta::CallResult escaped = type->op("MyEscapeURL")->call(nullptr, text);
    ASSERT_TRUE(escaped.ok);
    EXPECT_TRUE(engine::meta::valuesEqual(escaped.value, std::string("a%20b")));
    EXPECT_TRUE(registry.undefinedTypes().empty());
}

} // namespace

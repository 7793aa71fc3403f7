/*
 * Drives the ad SDK singleton and checks what each call leaves behind: records on the "ads"
 * channel, log lines, events raised to subscribers, and the state the SDK reports. Some tests read
 * the records raw, others go through the query helpers in kits::ads, which turn them into lists of
 * placements or consents. Delays are stepped through by running frames, in places with the game's
 * time scale near zero to show that they count real time. Subscriptions and settings are made
 * before the call they are meant to affect.
 */
#include "kits/ads/AdSdk.h"
#include "kits/ads/AdsRecords.h"
#include "tests/kits/support/KitFixture.h"

#include <string>
#include <vector>

namespace {

using kits::ads::AdSdk;
namespace ads = kits::ads;

// realSeconds rounds to the nearest whole frame, so 0.2 s is 12 frames and 0.05 s is 3, and a
// product landing just under a whole number does not lose a frame.
class AdSdkTest : public kits::test::KitFixture {
  protected:
    // Asked for on each use and not kept, so a test that calls startRun() goes on with the
    // instance that serves the new run.
    AdSdk& sdk() { return AdSdk::Instance(); }
    // Runs frames until `seconds` of real time have passed (60 frames a second).
    void realSeconds(double seconds) { frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(AdSdkTest, EveryCallIsRecordedOnTheAdsChannelWithItsPlacementAndLogged) {
    sdk().initialize(false);
    sdk().showInterstitial(6);
    sdk().showBanner(2);
    sdk().hideBanner();
    sdk().isRewardedVideoAvailable(4);
    sdk().loadRewardedVideo(4);
    // No frame has run since the load, so no video is ready yet and the show is recorded with
    // false as its second argument.
    sdk().showRewardedVideo(4);
    sdk().hideNativeAd(0);

    struct Expected {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Expected> expected{
        {"init", {"false"}},
        {"interstitial", {"6"}},
        {"banner", {"2"}},
        {"hideBanner", {}},
        {"rewardedAvailable", {"4", "false"}},
        {"rewardedLoad", {"4"}},
        {"rewardedShow", {"4", "false"}},
        {"nativeHidden", {"0"}},
    };
    const auto got = records.since("ads");
    // Must stop the test on a mismatch, since the loop below indexes got by the length of
    // expected.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i]->name, expected[i].name) << i;
        EXPECT_EQ(got[i]->args, expected[i].args) << expected[i].name;
    }
    EXPECT_TRUE(logged("ads: show interstitial 6"));
    EXPECT_TRUE(logged("ads: show banner 2"));
    EXPECT_TRUE(logged("ads: hide native ad 0"));
}

TEST_F(AdSdkTest, QueriesReadPlacementsInOrderSinceTheLastClear) {
    sdk().initialize(true);
    sdk().showInterstitial(5);
    // The init with true and the interstitial at 5 lie before this mark, so neither may turn up in
    // the lists below.
    records.clearMark();
    sdk().showInterstitial(6);
    sdk().showInterstitial(0);
    sdk().showBanner(0);
    sdk().showBanner(1);
    sdk().hideBanner();
    sdk().loadRewardedVideo(4);
    sdk().hideNativeAd(0);
    sdk().initialize(false);
    // Makes one video ready without waiting for the load above. The first show takes it and the
    // second finds none, which gives two shows but a single play.
    sdk().setRewardedReady(true);
    sdk().showRewardedVideo(4);
    sdk().showRewardedVideo(4); // used up: requested but nothing plays

    EXPECT_EQ(ads::interstitialsSince(records), (std::vector<int>{6, 0}));
    EXPECT_EQ(ads::bannersSince(records), (std::vector<int>{0, 1}));
    EXPECT_EQ(ads::bannerHidesSince(records), 1);
    EXPECT_EQ(ads::rewardedLoadsSince(records), (std::vector<int>{4}));
    EXPECT_EQ(ads::nativeHiddenSince(records), (std::vector<int>{0}));
    EXPECT_EQ(ads::initConsentsSince(records), (std::vector<bool>{false}));
    EXPECT_EQ(ads::rewardedShowsSince(records), (std::vector<int>{4, 4}));
    EXPECT_EQ(ads::rewardedPlaysSince(records), (std::vector<int>{4}));
}

TEST_F(AdSdkTest, InitializeRecordsTheConsentAndRaisesTheSucceededEventOneRealSecondLater) {
    int raised = 0;
    sdk().initializationSucceeded().subscribe([&] {
        ++raised;
        // Loading from inside the handler also proves that the SDK can be called while it raises
        // the event. The single load checked at the end comes from here.
        sdk().loadRewardedVideo(4); // what the consent dialog does
    });
    EXPECT_FALSE(sdk().initialized());
    // Real time: the event comes while the game is all but paused.
    engine->time().timeScale = 0.00001f;
    sdk().initialize(true);
    // The state and the consent change within the call; only the event waits.
    EXPECT_TRUE(sdk().initialized());
    EXPECT_TRUE(sdk().consent());
    EXPECT_EQ(ads::initConsentsSince(records), (std::vector<bool>{true}));
    // 59 frames are 59/60 s, one short of the delay; the next frame completes the second.
    frames(59);
    EXPECT_EQ(raised, 0) << "not before a second of real time";
    frames(1);
    EXPECT_EQ(raised, 1);
    frames(120);
    EXPECT_EQ(raised, 1) << "once";
    EXPECT_EQ(ads::rewardedLoadsSince(records), (std::vector<int>{4}));
}

TEST_F(AdSdkTest, AnInitDelayOfZeroRaisesTheSucceededEventInsideInitialize) {
    int raised = 0;
    sdk().initializationSucceeded().subscribe([&] { ++raised; });
    // Both the setting and the subscription have to come before initialize(), because the event is
    // raised during that call and no frame runs in this test.
    sdk().settings().initDelay = 0;
    sdk().initialize(false);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(sdk().consent());
}

TEST_F(AdSdkTest, ALoadMakesARewardedVideoReadyAfterTheDelayInRealTime) {
    EXPECT_FALSE(sdk().isRewardedVideoAvailable(4)) << "nothing is loaded at start";
    // Real time runs on while the game is all but paused.
    engine->time().timeScale = 0.00001f;
    sdk().loadRewardedVideo(4);
    realSeconds(1.5);
    EXPECT_FALSE(sdk().isRewardedVideoAvailable(4));
    sdk().loadRewardedVideo(4); // a second load does not push the first one back
    // Now 2.0 s have passed since the first load but only 0.5 s since the second. Had the second
    // load restarted the wait, the video would not be ready until 3.5 s.
    realSeconds(0.5);
    EXPECT_TRUE(sdk().isRewardedVideoAvailable(4));

    sdk().showRewardedVideo(4);
    EXPECT_FALSE(sdk().isRewardedVideoAvailable(4)) << "showing uses the video up";
    EXPECT_EQ(ads::rewardedPlaysSince(records), (std::vector<int>{4}));
}

TEST_F(AdSdkTest, TheLoadDelayIsASetting) {
    sdk().settings().rewardedLoadDelay = 0.25;
    sdk().loadRewardedVideo(4);
    // The delay of 0.25 s is 15 frames: 12 here leave it unfinished and the 3 below complete it.
    realSeconds(0.2);
    EXPECT_FALSE(sdk().isRewardedVideoAvailable(4));
    realSeconds(0.05);
    EXPECT_TRUE(sdk().isRewardedVideoAvailable(4));

    // Uses up the ready video, so the last check depends on the new load alone.
    sdk().showRewardedVideo(4);
    // A negative delay means the load never fills, however long the wait; it is not treated as an
    // immediate fill.
    sdk().settings().rewardedLoadDelay = -1; // no fill
    sdk().loadRewardedVideo(4);
    realSeconds(60);
    EXPECT_FALSE(sdk().isRewardedVideoAvailable(4));
}

TEST_F(AdSdkTest, ScriptedReadinessOverridesLoadsInFlight) {
    sdk().setRewardedReady(true);
    EXPECT_TRUE(sdk().isRewardedVideoAvailable(4));

    sdk().loadRewardedVideo(4);
    sdk().setRewardedReady(false);
    // Longer than the default load delay of 2 s, so a load that had survived the call above would
    // show up as a ready video.
    realSeconds(3);
    EXPECT_FALSE(sdk().isRewardedVideoAvailable(4)) << "none drops the ready video and the load";

    sdk().loadRewardedVideo(4);
    realSeconds(2);
    EXPECT_TRUE(sdk().isRewardedVideoAvailable(4)) << "later loads fill as usual";
}

TEST_F(AdSdkTest, CompletionReachesTheSubscribedScreensOnceAndNotTheUnsubscribed) {
    int menu = 0, levels = 0;
    auto menuToken = sdk().rewardedVideoCompleted().subscribe([&] { ++menu; });
    // The token is dropped here, yet this subscriber still hears the second completion: letting go
    // of a token does not unsubscribe.
    sdk().rewardedVideoCompleted().subscribe([&] { ++levels; });

    sdk().completeRewardedVideo();
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(levels, 1);

    sdk().rewardedVideoCompleted().unsubscribe(menuToken); // the screen was disabled
    sdk().completeRewardedVideo();
    EXPECT_EQ(menu, 1);
    EXPECT_EQ(levels, 2);
}

TEST_F(AdSdkTest, ARestartStartsTheSdkAfreshButKeepsTheDevicesRecords) {
    int raised = 0;
    sdk().rewardedVideoCompleted().subscribe([&] { ++raised; });
    sdk().initialize(true);
    sdk().setRewardedReady(true);
    sdk().showBanner(0);

    startRun();
    EXPECT_FALSE(sdk().initialized());
    EXPECT_FALSE(sdk().visibleBanner().has_value());
    EXPECT_FALSE(sdk().isRewardedVideoAvailable(4));
    sdk().completeRewardedVideo();
    EXPECT_EQ(raised, 0) << "subscribers of the old run are gone";
    // The consent recorded before the restart is still there, and the restart adds no init record
    // of its own.
    EXPECT_EQ(ads::initConsentsSince(records), (std::vector<bool>{true}));
}

TEST_F(AdSdkTest, TheBannerOnShowFollowsShowAndHide) {
    EXPECT_FALSE(sdk().visibleBanner().has_value());
    sdk().showBanner(1);
    EXPECT_EQ(sdk().visibleBanner(), 1);
    // A second show without a hide between replaces the banner, so one hide is enough to leave
    // none.
    sdk().showBanner(2);
    EXPECT_EQ(sdk().visibleBanner(), 2);
    sdk().hideBanner();
    EXPECT_FALSE(sdk().visibleBanner().has_value());
}

TEST_F(AdSdkTest, TheRegisteredTypeReachesTheRunsInstance) {
    const engine::meta::TypeInfo* type = registry.find("AdSdk");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->hasSingleton());
    const engine::meta::OpInfo* ready = type->op("setRewardedReady");
    const engine::meta::OpInfo* available = type->op("isRewardedVideoAvailable");
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(available, nullptr);

    // Arguments go in as an array of values, one per parameter. Readiness set through one
    // operation is then read through the other, so both must act on the same instance.
    const engine::meta::Value on[] = {true};
    EXPECT_TRUE(ready->call(type->singleton(), on).ok);
    const engine::meta::Value four[] = {4};
    const engine::meta::CallResult result = available->call(type->singleton(), four);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(engine::meta::valuesEqual(result.value, true));
    EXPECT_TRUE(registry.undefinedTypes().empty());
}

} // namespace

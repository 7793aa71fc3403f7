/*
 * Keeps the small state behind the ad calls: consent, the banner on show and one rewarded video.
 * Game requests pass through record(), which writes an entry and a log line, while event raises
 * and the scenario knobs only log. Rewarded readiness is a flag plus an optional due time, and
 * rewardedReadyNow() turns a due time into the flag, so methods that depend on readiness ask it
 * first.
 */
#include "kits/ads/AdSdk.h"

#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "kits/ads/AdsRecords.h"

#include <string>
#include <vector>

namespace kits::ads {

namespace {
// Half a microsecond of slack absorbs the rounding of summed frame deltas.
constexpr double timeSlack = 5e-7;

const char* text(bool b) {
    return b ? "true" : "false";
}

// The name and arguments form the structured entry, stamped with the frame count; the line is only
// the log's wording.
void record(std::string name, std::vector<std::string> args, const std::string& line) {
    engine::runRecords().add({std::string(recordChannel), std::move(name), std::move(args),
                              engine::runTime().frameCount});
    engine::runLog().info("ads: " + line);
}
} // namespace

AdSdk& AdSdk::Instance() {
    return engine::runSingletons().get<AdSdk>();
}

// Each call leads to its own raise, so initializing twice raises the event twice.
void AdSdk::initialize(bool consent) {
    initialized_ = true;
    consent_ = consent;
    record("init", {text(consent)}, std::string("initialize, consent ") + text(consent));
    if (settings_.initDelay <= 0) {
        raiseInitialized();
        return;
    }
    // A real-time wait that no scene owns: the SDK outlives every scene load of the run.
    engine::tween::sequence()
        .appendInterval(static_cast<float>(settings_.initDelay))
        .realtime()
        .onComplete([] { AdSdk::Instance().raiseInitialized(); });
}

void AdSdk::raiseInitialized() {
    engine::runLog().info("ads: initialization succeeded");
    initEvent_.raise();
}

void AdSdk::showInterstitial(int placement) {
    record("interstitial", {std::to_string(placement)},
           "show interstitial " + std::to_string(placement));
}

void AdSdk::showBanner(int placement) {
    // One placement is held at a time, so a new banner replaces the one before.
    banner_ = placement;
    record("banner", {std::to_string(placement)}, "show banner " + std::to_string(placement));
}

void AdSdk::hideBanner() {
    banner_.reset();
    record("hideBanner", {}, "hide banner");
}

bool AdSdk::rewardedReadyNow() {
    // With the default delay of 2.0, a load at real time 10.0 is due at 12.0; a check at
    // 11.9999998 already passes, because the slack brings it to 12.0000003.
    if (!rewardedReady_ && rewardedReadyAt_ &&
        engine::runTime().realtime + timeSlack >= *rewardedReadyAt_) {
        rewardedReady_ = true;
        // An empty due time means no load is in flight, which lets a later load set a new one.
        rewardedReadyAt_.reset();
    }
    return rewardedReady_;
}

bool AdSdk::isRewardedVideoAvailable(int placement) {
    const bool ready = rewardedReadyNow();
    record("rewardedAvailable", {std::to_string(placement), text(ready)},
           "rewarded video available on " + std::to_string(placement) + ": " + text(ready));
    return ready;
}

void AdSdk::showRewardedVideo(int placement) {
    // Read before the flag is cleared, so the record tells whether a video was there. A load still
    // in flight keeps its due time.
    const bool ready = rewardedReadyNow();
    rewardedReady_ = false;
    record("rewardedShow", {std::to_string(placement), text(ready)},
           "show rewarded video " + std::to_string(placement) + (ready ? "" : " (none ready)"));
}

void AdSdk::loadRewardedVideo(int placement) {
    // A ready video stays ready and a load in flight keeps its time.
    if (!rewardedReadyNow() && !rewardedReadyAt_ && settings_.rewardedLoadDelay >= 0)
        rewardedReadyAt_ = engine::runTime().realtime + settings_.rewardedLoadDelay;
    record("rewardedLoad", {std::to_string(placement)},
           "load rewarded video " + std::to_string(placement));
}

void AdSdk::hideNativeAd(int placement) {
    record("nativeHidden", {std::to_string(placement)},
           "hide native ad " + std::to_string(placement));
}

void AdSdk::setRewardedReady(bool ready) {
    rewardedReady_ = ready;
    // Dropped in both cases: after "none", an old due time would otherwise make a video ready
    // later.
    rewardedReadyAt_.reset();
    engine::runLog().info(std::string("ads: rewarded video ") + (ready ? "ready" : "none"));
}

// Showing a video does not lead here; completion has to be asked for separately, and readiness is
// left untouched.
void AdSdk::completeRewardedVideo() {
    engine::runLog().info("ads: rewarded video completed");
    completedEvent_.raise();
}

} // namespace kits::ads

#pragma once
// Stand-in for the ad mediation SDK: the calls the game makes are recorded on the device's
// records (channel "ads") and logged; ads themselves are not shown. One instance per run of
// the app, like the real SDK's shared instance: a restart starts with nothing initialized, no
// subscribers and no rewarded video loaded.
//
// Rewarded videos: one video serves every placement (the game only uses placement 4). A load
// makes it ready `rewardedLoadDelay` real seconds later; showing it uses it up. Readiness is
// decided when asked, against the frame's real time, so no per-frame work is needed.
//
// Initialization raises the initialization-succeeded event `initDelay` real seconds after it is
// asked, as a real SDK does once its networks answer (a delay of 0 or less raises it at once,
// inside initialize()): subscribers (the consent dialog) subscribe before they initialize.

#include "kits/ads/SdkEvent.h"

#include <optional>
#include <string>
#include <string_view>

namespace kits::ads {

struct AdSdkSettings {
    // Real seconds from a load request to a ready rewarded video; negative: loads never fill.
    double rewardedLoadDelay = 2.0;
    // Real seconds from initialize() to the initialization-succeeded event.
    double initDelay = 1.0;
    std::string supportEmail = "support@pursuit-game.com";
};

class AdSdk {
  public:
    // The fully qualified name of the SDK's device-side utility class (exit dialog, toast).
    static constexpr std::string_view utilityClassName = "com.pursuit.mediation.MediationUtility";

    // The shared instance of this run.
    static AdSdk& Instance();

    void initialize(bool consent);
    bool initialized() const { return initialized_; }
    // The consent flag of the latest initialize; false before any.
    bool consent() const { return consent_; }
    SdkEvent& initializationSucceeded() { return initEvent_; }

    void showInterstitial(int placement);
    void showBanner(int placement);
    void hideBanner();
    // The placement of the banner on show, if any.
    std::optional<int> visibleBanner() const { return banner_; }

    bool isRewardedVideoAvailable(int placement);
    // Plays the ready video, if there is one; completion comes through rewardedVideoCompleted.
    void showRewardedVideo(int placement);
    void loadRewardedVideo(int placement);
    SdkEvent& rewardedVideoCompleted() { return completedEvent_; }

    void hideNativeAd(int placement);

    const std::string& supportEmail() const { return settings_.supportEmail; }
    AdSdkSettings& settings() { return settings_; }

    // Harness knobs (scenario `ad rewarded ready|none|complete`), per run like the rest.
    // Ready makes a video available now; none drops the ready video and any load in flight
    // (later loads fill as usual).
    void setRewardedReady(bool ready);
    // The player watched a video to the end: raises the completed event once.
    void completeRewardedVideo();

  private:
    bool rewardedReadyNow();
    void raiseInitialized();

    AdSdkSettings settings_;
    SdkEvent initEvent_;
    SdkEvent completedEvent_;
    bool initialized_ = false;
    bool consent_ = false;
    std::optional<int> banner_;
    bool rewardedReady_ = false;
    std::optional<double> rewardedReadyAt_; // real time at which a load in flight fills
};

} // namespace kits::ads

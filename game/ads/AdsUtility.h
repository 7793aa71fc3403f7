#pragma once
// The one facade through which the game asks for ads, opens its store page and composes the
// feedback e-mail. It forwards to the ad SDK and the device bridge, adding two rules of its
// own: every third interstitial request of a run goes to placement 0, and a rewarded-video
// request with nothing ready shows a toast and loads one instead.
//
// Its state (the interstitial counter and the settings below) belongs to the run: a restart
// starts the count afresh, as a new process would.

#include "engine/meta/Registry.h"

#include <string>

namespace game {

class AdsUtility {
  public:
    static constexpr int exitAdPlacement = 0;
    static constexpr int redirectPlacement = 0;
    static constexpr int rewardedPlacement = 4;

    // Interstitial requests since the last redirect to placement 0: cycles 1, 2, 0.
    static int& ad_Counter();
    // The device-side utility class of the ad SDK, target of the exit-dialog and toast calls.
    static std::string& fullClassName();
    // Scheme and host of the app store whose details page openRateApp opens.
    static std::string& storeHost();

    static void showExitAd();
    static void showAd(int index);
    static void showBanner(int index);
    static void hideBanner();
    static void showRewardedVideo();

    // The store details page of this app: storeHost + "/store/apps/details?id=" + identifier.
    static std::string storeDetailsUrl();
    static void openRateApp();
    static void sendFeedbackEmail(const std::string& supportEmail);

    // Form-style escaping of the UTF-8 bytes (letters, digits and "-_.*" stay, a space becomes
    // "+", every other byte "%XX" in upper-case hex), then every "+" replaced by "%20": mail
    // apps show a "+" literally, so spaces must arrive as "%20". A "+" in the input was
    // already escaped to "%2B" by the first step.
    static std::string MyEscapeURL(const std::string& url);
    static void log(const std::string& msg);

    static void describe(engine::meta::TypeBuilder<AdsUtility>& t);
};

} // namespace game

/*
 * Describes the ad SDK object to the type registry so scripts can drive it by name. Its calls
 * become operations and its simple getters read-only properties, while values that need converting
 * or live inside the settings go through small lambdas.
 */
#include "kits/ads/AdsTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/ads/AdSdk.h"

namespace kits::ads {

// The banner is optional in code but a plain int here, with -1 for no banner. The two delays are
// writable and are read when a load or initialize is made, so a change affects later calls and
// leaves a wait already running as it was.
void registerTypes(engine::meta::Registry& r) {
    r.add<AdSdk>("AdSdk", [](engine::meta::TypeBuilder<AdSdk>& t) {
        t.singleton(&AdSdk::Instance)
            .op("initialize", &AdSdk::initialize)
            .op("showInterstitial", &AdSdk::showInterstitial)
            .op("showBanner", &AdSdk::showBanner)
            .op("hideBanner", &AdSdk::hideBanner)
            .op("isRewardedVideoAvailable", &AdSdk::isRewardedVideoAvailable)
            .op("showRewardedVideo", &AdSdk::showRewardedVideo)
            .op("loadRewardedVideo", &AdSdk::loadRewardedVideo)
            .op("hideNativeAd", &AdSdk::hideNativeAd)
            .op("setRewardedReady", &AdSdk::setRewardedReady)
            .op("completeRewardedVideo", &AdSdk::completeRewardedVideo)
            .property("initialized", &AdSdk::initialized)
            .property("consent", &AdSdk::consent)
            .property("supportEmail", &AdSdk::supportEmail)
            .computed<int>("visibleBanner", [](AdSdk& s) { return s.visibleBanner().value_or(-1); })
            .computed<double>(
                "rewardedLoadDelay", [](AdSdk& s) { return s.settings().rewardedLoadDelay; },
                [](AdSdk& s, double v) { s.settings().rewardedLoadDelay = v; })
            .computed<double>(
                "initDelay", [](AdSdk& s) { return s.settings().initDelay; },
                [](AdSdk& s, double v) { s.settings().initDelay = v; });
    });
}

} // namespace kits::ads

/*
 * Publishes the ad SDK to the type registry, so its calls and settings can be reached by name.
 * Operations and simple properties bind straight to member functions, run on the shared instance
 * that the singleton accessor supplies. Values that need converting or writing go through small
 * lambdas, which read the banner or work on settings(). The events themselves are not published:
 * initialize leads to one and completeRewardedVideo raises the other.
 */
#include "kits/ads/AdsTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/ads/AdSdk.h"

namespace kits::ads {

void registerTypes(engine::meta::Registry& r) {
    // The text is the name the type is looked up by, so renaming it breaks whatever refers to it.
    r.add<AdSdk>("AdSdk", [](engine::meta::TypeBuilder<AdSdk>& t) {
        // Each help text belongs to the entry just before it, so move the two together.
        // visibleBanner turns the empty case into a number: it reads 4 while placement 4 shows and
        // -1 after hideBanner. A delay written here counts from the next initialize or
        // loadRewardedVideo, as each reads it when called; a load in flight keeps its due time.
        t.singleton(&AdSdk::Instance)
            .op("initialize", &AdSdk::initialize)
            .help("starts the SDK with the consent flag given; the ready event follows initDelay "
                  "later")
            .op("showInterstitial", &AdSdk::showInterstitial)
            .help("asks for the full-screen ad of the placement given (recorded, not shown)")
            .op("showBanner", &AdSdk::showBanner)
            .help("shows the banner of the placement given")
            .op("hideBanner", &AdSdk::hideBanner)
            .help("hides any banner")
            .op("isRewardedVideoAvailable", &AdSdk::isRewardedVideoAvailable)
            .help("a rewarded video is ready to play")
            .op("showRewardedVideo", &AdSdk::showRewardedVideo)
            .help("plays the ready rewarded video, if there is one")
            .op("loadRewardedVideo", &AdSdk::loadRewardedVideo)
            .help("asks for a rewarded video; it is ready rewardedLoadDelay later")
            .op("hideNativeAd", &AdSdk::hideNativeAd)
            .help("hides the native ad of the placement given")
            .op("setRewardedReady", &AdSdk::setRewardedReady)
            .help("makes a rewarded video ready now (true) or drops the ready one and any load "
                  "(false)")
            .op("completeRewardedVideo", &AdSdk::completeRewardedVideo)
            .help("the player watched the video to the end: the completed event, once")
            .property("initialized", &AdSdk::initialized)
            .help("the SDK has been started")
            .property("consent", &AdSdk::consent)
            .help("the consent flag of the latest start; false before any")
            .property("supportEmail", &AdSdk::supportEmail)
            .help("the support address the feedback mail goes to")
            .computed<int>("visibleBanner", [](AdSdk& s) { return s.visibleBanner().value_or(-1); })
            .help("the placement of the banner on show, or -1")
            .computed<double>(
                "rewardedLoadDelay", [](AdSdk& s) { return s.settings().rewardedLoadDelay; },
                [](AdSdk& s, double v) { s.settings().rewardedLoadDelay = v; })
            .help("real seconds from a load to a ready rewarded video; negative: loads never fill")
            .computed<double>(
                "initDelay", [](AdSdk& s) { return s.settings().initDelay; },
                [](AdSdk& s, double v) { s.settings().initDelay = v; })
            .help("real seconds from the start to the ready event");
    });
}

} // namespace kits::ads

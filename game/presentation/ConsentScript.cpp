/*
 * At start the stored flag decides the path: an answered question starts the ad SDK straight away,
 * an unanswered one shows the dialog and waits for `Yes` or `No`. Both paths meet in
 * `InitilizedSDKs`, which subscribes to the SDK's success event, starts it and asks for the
 * banner. The event then leads to `OnAdsInitialized`, and disabling the component drops the
 * subscription.
 */
#include "game/presentation/ConsentScript.h"

#include "engine/loop/Run.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/ads/AdsUtility.h"
#include "game/menus/MenuShared.h"
#include "game/state/PrefKeys.h"
#include "kits/ads/AdSdk.h"
#include "kits/device/Application.h"

namespace game {

namespace {
engine::Prefs& prefs() {
    return engine::runPrefs();
}
} // namespace

void ConsentScript::start() {
    dilog = engine::Ref<engine::GameObject>(gameObject().child(0));
    if (prefs().getInt(keys::ConsentAccepted, 0) != 0) {
        // Only a stored 1 counts as consent; 0, a missing key or another number is passed on as
        // no.
        InitilizedSDKs(prefs().getInt(keys::ConsentGiven, 0) == 1);
        engine::setActive(dilog, false);
    } else {
        engine::setActive(dilog, true);
    }
}

void ConsentScript::onDisable() {
    if (initialized_)
        kits::ads::AdSdk::Instance().initializationSucceeded().unsubscribe(initialized_);
    // Clearing the token lets a later `InitilizedSDKs` subscribe again.
    initialized_ = {};
}

// Both answers go through here: the two keys are set before the SDK starts, and `ConsentAccepted`
// becomes 1 even for a no, since it marks the question as answered.
void ConsentScript::answer(bool consent) {
    menus::click();
    prefs().setInt(keys::ConsentAccepted, 1);
    prefs().setInt(keys::ConsentGiven, consent ? 1 : 0);
    InitilizedSDKs(consent);
    engine::setActive(dilog, false);
}

void ConsentScript::Yes() {
    answer(true);
}

void ConsentScript::No() {
    answer(false);
}

void ConsentScript::InitilizedSDKs(bool consent) {
    kits::ads::AdSdk& sdk = kits::ads::AdSdk::Instance();
    // The token guards against a second subscription when this is called again, so one success
    // event loads one video for this component.
    if (!initialized_) {
        const engine::Ref<ConsentScript> self(this);
        // Subscribing comes before `initialize`, so an event raised during that call is heard too.
        initialized_ = sdk.initializationSucceeded().subscribe([self] {
            if (self)
                self->OnAdsInitialized();
        });
    }
    sdk.initialize(consent);
    engine::setActive(loading, true);
    // The banner is requested at once, without waiting for the success event, unlike the rewarded
    // video.
    AdsUtility::showBanner(firstBannerPlacement);
}

void ConsentScript::OnAdsInitialized() {
    kits::ads::AdSdk::Instance().loadRewardedVideo(rewardedPlacement);
}

void ConsentScript::openPrivacyPolicy() {
    menus::click();
    // This address comes from the constant shared with the menus, while the terms link below comes
    // from the component's own field.
    kits::device::Application::openURL(std::string(menus::privacyPolicyUrl));
}

void ConsentScript::openTermPolicy() {
    kits::device::Application::openURL(TermConditionsLink);
}

void ConsentScript::describe(engine::meta::TypeBuilder<ConsentScript>& t) {
    t.field("TermConditionsLink", &ConsentScript::TermConditionsLink)
        .help("the terms and conditions' address")
        .field("dilog", &ConsentScript::dilog)
        .help("the consent question, this object's first child, found at start")
        .field("loading", &ConsentScript::loading)
        .help("the loading overlay, off until the ad SDK is started")
        .op("Yes", &ConsentScript::Yes)
        .help("agrees to the use of data for ads: stores the answer and starts the ad SDK")
        .op("No", &ConsentScript::No)
        .help(
            "declines the use of data for ads: stores the answer and starts the ad SDK without it")
        .op("InitilizedSDKs", &ConsentScript::InitilizedSDKs)
        .help("starts the ad SDK with the consent given and shows the loading overlay")
        .op("OnAdsInitialized", &ConsentScript::OnAdsInitialized)
        .help("the ad SDK is ready: loads a rewarded video")
        .op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
        .help("opens the maker's privacy policy")
        .op("openTermPolicy", &ConsentScript::openTermPolicy)
        .help("opens the terms and conditions");
}

} // namespace game

/*
 * Turns the game's requests for ads, the store page and feedback mail into calls on the ad SDK,
 * the native bridge and the application. Interstitials, the exit one included, pass through
 * showAd, which counts them in the run's statics and redirects every third. Links are built from
 * the run's settings and the application's details, with the mail texts escaped by MyEscapeURL
 * before they are joined. The registry reads and writes the same statics as the code, so a value
 * set there takes effect at the next call.
 */
#include "game/ads/AdsUtility.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/ads/AdSdk.h"
#include "kits/device/Application.h"
#include "kits/device/NativeBridge.h"

namespace game {

namespace {
using kits::ads::AdSdk;
using kits::device::NativeBridge;

constexpr int redirectEvery = 3;

// The statics of the class: they belong to the run.
struct AdsUtilityStatics {
    int adCounter = 0;
    std::string fullClassName{AdSdk::utilityClassName};
    std::string storeHost = "https://play.google.com";
};
// Looked up on each call and not cached, so that callers reach the current run's state after a
// restart.
AdsUtilityStatics& statics() {
    return engine::runSingletons().get<AdsUtilityStatics>();
}

bool keptByFormEscape(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '*';
}

// First step of MyEscapeURL. It works byte by byte, so a letter such as é, two bytes in UTF-8,
// comes out as two escapes, %C3%A9.
std::string formEscape(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The longest result is three characters for each input byte, so the appends below need no
    // further allocation.
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Plain char may be signed; without the cast a byte above 0x7F could shift to a negative
        // index into the hex digits.
        const auto c = static_cast<unsigned char>(ch);
        if (keptByFormEscape(c)) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first, then low: "&" is 0x26 and gives "%26".
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// These pairs of small functions give the registry a separate getter and setter, since the
// accessors of the class hand out references.
int counter() {
    return AdsUtility::ad_Counter();
}
void setCounter(int v) {
    AdsUtility::ad_Counter() = v;
}
std::string className() {
    return AdsUtility::fullClassName();
}
void setClassName(std::string v) {
    AdsUtility::fullClassName() = std::move(v);
}
std::string host() {
    return AdsUtility::storeHost();
}
void setHost(std::string v) {
    AdsUtility::storeHost() = std::move(v);
}
} // namespace

int& AdsUtility::ad_Counter() {
    return statics().adCounter;
}
std::string& AdsUtility::fullClassName() {
    return statics().fullClassName;
}
std::string& AdsUtility::storeHost() {
    return statics().storeHost;
}

// The exit interstitial goes through showAd, so it counts towards the redirect like any other
// request.
void AdsUtility::showExitAd() {
    NativeBridge::callStatic(fullClassName(), std::string(NativeBridge::exitDialogMethod));
    showAd(exitAdPlacement);
}

void AdsUtility::showAd(int index) {
    // Held by reference, so the increment and the reset below change the run's own counter.
    int& count = ad_Counter();
    ++count;
    // From a count of 0, three requests for placement 2 go to 2, 2 and 0. The counter returns to 0
    // at the redirect, so the next cycle starts whole.
    if (count == redirectEvery) {
        count = 0;
        AdSdk::Instance().showInterstitial(redirectPlacement);
    } else {
        AdSdk::Instance().showInterstitial(index);
    }
}

void AdsUtility::showBanner(int index) {
    AdSdk::Instance().showBanner(index);
}

void AdsUtility::hideBanner() {
    log("Hiding Banner in Utils.");
    AdSdk::Instance().hideBanner();
}

void AdsUtility::showRewardedVideo() {
    log("Rewarded Button Clicked... showRewardedVideo");
    AdSdk& sdk = AdSdk::Instance();
    // Readiness is asked before showing, and both branches request a load, so a later press has a
    // chance of finding a video.
    if (sdk.isRewardedVideoAvailable(rewardedPlacement)) {
        sdk.showRewardedVideo(rewardedPlacement);
        sdk.loadRewardedVideo(rewardedPlacement);
        log("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
    } else {
        sdk.loadRewardedVideo(rewardedPlacement);
        log("Rewarded Button Clicked... NotRewardedVideoAvailable 4");
        NativeBridge::callStatic(fullClassName(), std::string(NativeBridge::toastMethod),
                                 {"No Video is Availble, Please Try Later."});
    }
}

// The path added here starts with a slash, so storeHost must not end with one.
std::string AdsUtility::storeDetailsUrl() {
    return storeHost() + "/store/apps/details?id=" + kits::device::Application::identifier();
}

void AdsUtility::openRateApp() {
    kits::device::Application::openURL(storeDetailsUrl());
}

void AdsUtility::sendFeedbackEmail(const std::string& supportEmail) {
    using kits::device::Application;
    // Subject and body are escaped apart, before the link is joined: an "&" in the product name
    // becomes "%26" and cannot end the subject early. The address itself goes in as given.
    const std::string subject = MyEscapeURL("Issues With: " + Application::productName() +
                                            " Platform: " + Application::platformName());
    const std::string body = MyEscapeURL("Please Type Your Feedback Below");
    Application::openURL("mailto:" + supportEmail + "?subject=" + subject + "&body=" + body);
}

std::string AdsUtility::MyEscapeURL(const std::string& url) {
    const std::string escaped = formEscape(url);
    std::string out;
    out.reserve(escaped.size() * 3);
    for (const char c : escaped) {
        // Any "+" seen here stands for a space. "a b+c" leaves the first step as "a+b%2Bc" and
        // ends as "a%20b%2Bc"; replacing before escaping would turn real plus signs into spaces.
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
}

void AdsUtility::log(const std::string& msg) {
    engine::runLog().info(msg);
}

void AdsUtility::describe(engine::meta::TypeBuilder<AdsUtility>& t) {
    t.staticProperty("ad_Counter", &counter, &setCounter)
        .help("interstitial requests since the last one sent to placement 0 (every third goes "
              "there); not stored")
        .staticProperty("fullClassName", &className, &setClassName)
        .help("the device-side class of the ad SDK that shows the exit dialog and toasts")
        .staticProperty("storeHost", &host, &setHost)
        .help("scheme and host of the app store whose details page the rate button opens")
        .staticOp("showExitAd", &AdsUtility::showExitAd)
        .help("shows the ad SDK's exit dialog, then asks for the exit interstitial")
        .staticOp("showAd", &AdsUtility::showAd)
        .help("asks for the interstitial of the placement given; every third request goes to "
              "placement 0")
        .staticOp("showBanner", &AdsUtility::showBanner)
        .help("shows the banner of the placement given")
        .staticOp("hideBanner", &AdsUtility::hideBanner)
        .help("hides any banner")
        .staticOp("showRewardedVideo", &AdsUtility::showRewardedVideo)
        .help("plays a rewarded video (placement 4) when one is ready, else says so in a toast; "
              "loads the next either way")
        .staticOp("openRateApp", &AdsUtility::openRateApp)
        .help("opens this app's page in the app store")
        .staticOp("sendFeedbackEmail", &AdsUtility::sendFeedbackEmail)
        .help("opens a feedback e-mail to the address given, its subject and body filled in")
        .staticOp("MyEscapeURL", &AdsUtility::MyEscapeURL)
        .help("the text given escaped for a URL, spaces as %20")
        .staticOp("log", &AdsUtility::log)
        .help("writes the line given to the log");
}

} // namespace game

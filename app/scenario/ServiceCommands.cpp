// The scenario commands of the engine's services and the outside-service kits: interface
// widgets (press, screen), input (pointer, back key), physics triggers, audio, the ad SDK,
// analytics and the device bridge.

#include "app/GameApp.h"
#include "app/scenario/Commands.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/TriggerDelivery.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenText.h"
#include "kits/ads/AdSdk.h"
#include "kits/ads/AdsRecords.h"
#include "kits/analytics/AnalyticsRecords.h"
#include "kits/device/DeviceRecords.h"

#include <algorithm>
#include <sstream>

namespace app::scenario {

namespace {

engine::Engine& runningEngine(Session& s) { return s.app().engine(); }

std::string listText(const std::vector<int>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (int i : items) out += (out.empty() ? "" : " ") + std::to_string(i);
    return out;
}

std::string listText(const std::vector<std::string>& items) {
    if (items.empty()) return "none";
    std::string out;
    for (const std::string& i : items) out += (out.empty() ? "" : " ") + quoteText(i);
    return out;
}

// ---- interface widgets -------------------------------------------------------------------

Outcome press(Session& s, const Press& c) {
    engine::ui::Button* button = engine::ui::findButton(runningEngine(s).world(), c.nameOrPath);
    if (!button) return Outcome::failed("no button " + quoteText(c.nameOrPath) + " in the loaded scenes");
    if (!button->click())
        return Outcome::failed("button " + button->gameObject().path() +
                               " cannot be pressed (inactive, disabled or not interactable)");
    return Outcome::done();
}

// ---- input -------------------------------------------------------------------------------

engine::input::InputSystem* input(Session& s) { return runningEngine(s).system<engine::input::InputSystem>(); }

Outcome pointerDown(Session& s, const PointerDown&) {
    if (auto* i = input(s)) i->pointerDown();
    return Outcome::done();
}
Outcome pointerUp(Session& s, const PointerUp&) {
    if (auto* i = input(s)) i->pointerUp();
    return Outcome::done();
}
Outcome pointerMove(Session& s, const PointerMove& c) {
    if (auto* i = input(s)) i->pointerMove(static_cast<float>(c.dx), static_cast<float>(c.dy));
    return Outcome::done();
}
Outcome keyBack(Session& s, const KeyBack&) {
    if (auto* i = input(s)) i->pressBack();
    return Outcome::done();
}

// ---- physics -----------------------------------------------------------------------------

Outcome trigger(Session& s, const Trigger& c) {
    auto collider = s.queries().object(c.collider);
    if (!collider) return Outcome::failed(collider.error());
    auto zone = s.queries().object(c.trigger);
    if (!zone) return Outcome::failed(zone.error());
    const auto phase = c.phase == TriggerPhase::Enter  ? engine::physics::TriggerPhase::Enter
                       : c.phase == TriggerPhase::Stay ? engine::physics::TriggerPhase::Stay
                                                       : engine::physics::TriggerPhase::Exit;
    if (!engine::physics::deliverTrigger(phase, **collider, **zone))
        return Outcome::failed("trigger needs a collider on " + (*collider)->path() + " and on " +
                               (*zone)->path());
    return Outcome::done();
}

// ---- audio -------------------------------------------------------------------------------

Outcome expectSound(Session& s, const ExpectSound& c) {
    auto* audio = runningEngine(s).system<engine::audio::AudioSystem>();
    if (audio && audio->playedSinceMark(c.name)) return Outcome::done();
    return Outcome::mismatch("sound " + quoteText(c.name) + " played", "no such play since the last clear");
}

// ---- ad SDK ------------------------------------------------------------------------------

Outcome adRewarded(Session& s, const AdRewarded& c) {
    (void)s;
    kits::ads::AdSdk& sdk = kits::ads::AdSdk::Instance();
    if (c.state == RewardedState::Complete) sdk.completeRewardedVideo();
    else sdk.setRewardedReady(c.state == RewardedState::Ready);
    return Outcome::done();
}

std::vector<int> placements(const engine::Records& r, AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial: return kits::ads::interstitialsSince(r);
    case AdKind::Banner: return kits::ads::bannersSince(r);
    case AdKind::Rewarded: return kits::ads::rewardedShowsSince(r);
    case AdKind::NativeHidden: return kits::ads::nativeHiddenSince(r);
    case AdKind::RewardedLoad: return kits::ads::rewardedLoadsSince(r);
    case AdKind::Init: break;
    }
    return {};
}

Outcome expectAd(Session& s, const ExpectAd& c) {
    const engine::Records& r = runningEngine(s).records();
    bool found = false;
    std::string seen;
    if (c.kind == AdKind::Init) {
        const std::vector<bool> inits = kits::ads::initConsentsSince(r);
        found = c.consent ? std::find(inits.begin(), inits.end(), *c.consent) != inits.end() : !inits.empty();
        for (bool b : inits) seen += std::string(seen.empty() ? "" : " ") + (b ? "true" : "false");
        if (seen.empty()) seen = "none";
    } else {
        const std::vector<int> got = placements(r, c.kind);
        found = c.placement ? std::find(got.begin(), got.end(), *c.placement) != got.end() : !got.empty();
        seen = listText(got);
    }
    std::string what = std::string(c.negated ? "no " : "") + "ad " + std::string(describe(c.kind));
    if (c.placement) what += " " + std::to_string(*c.placement);
    if (c.consent) what += *c.consent ? " true" : " false";
    if (found != c.negated) return Outcome::done();
    return Outcome::mismatch(what + " since the last clear", seen);
}

Outcome expectAds(Session& s, const ExpectAds& c) {
    const std::vector<int> got = placements(runningEngine(s).records(), c.kind);
    if (got == c.placements) return Outcome::done();
    return Outcome::mismatch("ads " + std::string(describe(c.kind)) + " " + listText(c.placements), listText(got));
}

// ---- analytics ---------------------------------------------------------------------------

Outcome expectEvent(Session& s, const ExpectEvent& c) {
    const engine::Records& r = runningEngine(s).records();
    if (kits::analytics::eventSince(r, c.name) != c.negated) return Outcome::done();
    return Outcome::mismatch(std::string(c.negated ? "no event " : "event ") + quoteText(c.name),
                             listText(kits::analytics::eventsSince(r)));
}

Outcome expectEvents(Session& s, const ExpectEvents& c) {
    const std::vector<std::string> got = kits::analytics::eventsSince(runningEngine(s).records());
    // These events in this order with nothing between them: a contiguous run of the record.
    const auto at = std::search(got.begin(), got.end(), c.names.begin(), c.names.end());
    if (at != got.end() || c.names.empty()) return Outcome::done();
    return Outcome::mismatch("events " + listText(c.names), listText(got));
}

// ---- device bridge -----------------------------------------------------------------------

bool anyContains(const std::vector<std::string>& items, const std::string& text) {
    return std::any_of(items.begin(), items.end(),
                       [&](const std::string& i) { return i.find(text) != std::string::npos; });
}

Outcome expectUrl(Session& s, const ExpectUrl& c) {
    const auto urls = kits::device::urlsSince(runningEngine(s).records());
    if (anyContains(urls, c.text)) return Outcome::done();
    return Outcome::mismatch("a URL containing " + quoteText(c.text), listText(urls));
}

Outcome expectToast(Session& s, const ExpectToast& c) {
    const auto toasts = kits::device::toastsSince(runningEngine(s).records());
    if (anyContains(toasts, c.text)) return Outcome::done();
    return Outcome::mismatch("a toast containing " + quoteText(c.text), listText(toasts));
}

Outcome expectExitDialog(Session& s, const ExpectExitDialog&) {
    if (kits::device::exitDialogSince(runningEngine(s).records())) return Outcome::done();
    return Outcome::mismatch("the exit dialog shown", "none");
}

Outcome expectQuit(Session& s, const ExpectQuit&) {
    engine::Engine& e = runningEngine(s);
    if (kits::device::quitSince(e.records()) || e.quitRequested()) return Outcome::done();
    return Outcome::mismatch("a quit request", "none");
}

} // namespace

void registerServiceCommands(CommandTable& t) {
    t.registerHandler<Press>(press);
    t.registerHandler<PointerDown>(pointerDown);
    t.registerHandler<PointerUp>(pointerUp);
    t.registerHandler<PointerMove>(pointerMove);
    t.registerHandler<KeyBack>(keyBack);
    t.registerHandler<Trigger>(trigger);
    t.registerHandler<ExpectSound>(expectSound);
    t.registerHandler<AdRewarded>(adRewarded);
    t.registerHandler<ExpectAd>(expectAd);
    t.registerHandler<ExpectAds>(expectAds);
    t.registerHandler<ExpectEvent>(expectEvent);
    t.registerHandler<ExpectEvents>(expectEvents);
    t.registerHandler<ExpectUrl>(expectUrl);
    t.registerHandler<ExpectToast>(expectToast);
    t.registerHandler<ExpectExitDialog>(expectExitDialog);
    t.registerHandler<ExpectQuit>(expectQuit);
    // What `clear` forgets besides the log: the device's call records and the sounds.
    t.addClearHook([](Session& s) {
        s.app().records().clearMark();
        if (auto* audio = runningEngine(s).system<engine::audio::AudioSystem>()) audio->clearMark();
    });
}

} // namespace app::scenario

// The scenario commands of the engine's services and the outside-service kits: interface
// widgets (press, screen), input (pointer, back key), physics triggers, audio, the ad SDK,
// analytics and the device bridge.

#include "app/GameApp.h"
#include "app/scenario/ArgReader.h"
#include "app/scenario/Binder.h"
#include "app/scenario/Commands.h"
#include "app/scenario/Excerpt.h"
#include "app/scenario/PressHit.h"
#include "app/scenario/Suggest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/TriggerDelivery.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Text.h"
#include "kits/ads/AdSdk.h"
#include "kits/ads/AdsRecords.h"
#include "kits/analytics/AnalyticsRecords.h"
#include "kits/device/DeviceRecords.h"
#include "kits/touch/TouchInput.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

namespace app::scenario {

namespace {

engine::Engine& runningEngine(Session& s) {
    return s.app().engine();
}

std::string listText(const std::vector<int>& items) {
    // An empty list still gives the failure message a word to show in place of a blank.
    if (items.empty())
        return "none";
    std::string out;
    for (int i : items) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(i);
    }
    return out;
}

std::string listText(const std::vector<std::string>& items) {
    if (items.empty())
        return "none";
    std::string out;
    for (const std::string& i : items) {
        if (!out.empty())
            out += ' ';
        // Quoted one by one, so that names with blanks in them stay apart in the joined line.
        out += quoteText(i);
    }
    return out;
}

// ---- interface widgets -------------------------------------------------------------------

// A button's label as the player would read it when it shows: its first text, shown or not.
std::string hiddenLabel(const engine::ui::Button& b) {
    std::string label;
    // Passing true takes in inactive objects as well, which is the point here: the label of a
    // button that does not show must be found too. Returning false after the first non-empty text
    // keeps a later text from replacing it.
    b.gameObject().visitSubtree(true, [&](const engine::GameObject& o) {
        for (const engine::ui::Text* t : o.getComponents<engine::ui::Text>())
            if (!t->text.empty()) {
                label = t->text;
                return false;
            }
        return true;
    });
    return label;
}

// The button as a failure names it: its label and its path.
std::string label(const engine::ui::Button& b) {
    // The local string hides the function of the same name for the rest of the body. When the
    // button has no non-empty text of its own, the name in the message comes from b.label()
    // instead.
    const std::string label = hiddenLabel(b);
    return "the button " + quoteText(label.empty() ? b.label() : label) + " (" +
           b.gameObject().path() + ")";
}

// Why a button found by name or label cannot be pressed now.
std::string whyNot(const engine::ui::Button& b) {
    // The reasons are tried from the outside in, and the last one is reached by elimination and
    // not tested. Call this only for a button that is already known not to be pressable, or the
    // final line would be wrong about it.
    const std::string what = label(b);
    if (!b.gameObject().activeInHierarchy())
        return what + " is hidden: it cannot be pressed until it shows";
    if (!b.enabled())
        return what + " is disabled";
    return what + " is shown but not interactable ([x] on the screen)";
}

// A touch control (Fire, Reload, ...) shows on the screen like a button but is held, not
// clicked: point the player at the command that reaches it.
std::string noButton(Session& s, const std::string& name) {
    // Used for the message only, once every lookup for a button has come up empty. Case is ignored
    // in the comparison but the control's own spelling is printed, so `press fire` is answered
    // with `touch button "Fire" down`, ready to copy.
    const kits::touch::TouchInput& touch = kits::touch::TouchInput::of(s.app().engine());
    for (const std::string& control : touch.published()) {
        if (lowered(control) != lowered(name))
            continue;
        const std::string quoted = quoteText(control);
        return quoted + " is a touch control, held rather than clicked: touch button " + quoted +
               " down (and up)";
    }
    return "no button " + quotedExcerpt(name) + " in the loaded scenes (screen lists what shows)";
}

// Works in four steps: find the button, check that it can be pressed, check that nothing covers
// it, click it. Each step has its own failure text, and the order decides which one the script's
// writer sees: a hidden button is reported as hidden, not as covered.
Outcome press(Session& s, const Press& c) {
    const engine::World& world = runningEngine(s).world();
    engine::ui::Button* button = engine::ui::findButton(world, c.nameOrPath);
    // A target that begins with a slash is a path and gets no second chance by label or by case.
    if (!button && !c.nameOrPath.starts_with('/')) {
        // The label of a hidden button, or a name or label in another case.
        const std::string wanted = lowered(c.nameOrPath);
        // Inactive buttons are included, so a hidden one can be named in the failure instead of
        // being reported as not there.
        for (engine::ui::Button* b : world.findAll<engine::ui::Button>(true)) {
            const std::string label = hiddenLabel(*b);
            // findButton was given this same text and returned nothing, so a button whose label
            // matches it exactly is answered with a reason and is not clicked.
            if (label == c.nameOrPath)
                return Outcome::failed(whyNot(*b));
            // The first match that ignores case is kept, but the loop goes on: an exact label
            // further along still takes precedence and returns above. A button kept here goes
            // through the same checks as one found directly, so `press play` can click a button
            // labelled "Play".
            if (!button && (lowered(label) == wanted || lowered(b->gameObject().name()) == wanted))
                button = b;
        }
    }
    if (!button)
        return Outcome::failed(noButton(s, c.nameOrPath));
    // Needed for both ways of finding the button, because the search above also looks through
    // inactive ones.
    if (!button->isActiveAndEnabled() || !button->isInteractable())
        return Outcome::failed(whyNot(*button));
    // A finger meets what is drawn on top: a dialog's backdrop, a loading screen.
    if (const std::optional<std::string> cover = PressReach(world).coverOf(*button))
        return Outcome::failed(label(*button) + " is covered by " + *cover +
                               ": a press there reaches that instead (close it, or wait until "
                               "it goes)");
    // Done says that the click was made and nothing about its effect; that is left to the checks
    // that follow in the script.
    button->click();
    return Outcome::done();
}

// ---- input -------------------------------------------------------------------------------

engine::input::InputSystem* input(Session& s) {
    // The result may be null when the engine has no input system. The four commands below then do
    // nothing and still report done, so a script's pointer and key lines do not fail for that
    // reason.
    return runningEngine(s).system<engine::input::InputSystem>();
}

Outcome pointerDown(Session& s, const PointerDown&) {
    if (auto* i = input(s))
        i->pointerDown();
    return Outcome::done();
}
Outcome pointerUp(Session& s, const PointerUp&) {
    if (auto* i = input(s))
        i->pointerUp();
    return Outcome::done();
}
Outcome pointerMove(Session& s, const PointerMove& c) {
    // Script numbers are read as doubles while the input system takes floats, hence the explicit
    // narrowing.
    if (auto* i = input(s))
        i->pointerMove(static_cast<float>(c.dx), static_cast<float>(c.dy));
    return Outcome::done();
}
Outcome keyBack(Session& s, const KeyBack&) {
    if (auto* i = input(s))
        i->pressBack();
    return Outcome::done();
}

// ---- physics -----------------------------------------------------------------------------

Outcome trigger(Session& s, const Trigger& c) {
    // Both objects are looked up when the command runs, so they are the ones present at that
    // moment. The collider comes first, and its error is the one shown when neither can be found.
    auto collider = s.queries().object(c.collider);
    if (!collider)
        return Outcome::failed(collider.error());
    auto zone = s.queries().object(c.trigger);
    if (!zone)
        return Outcome::failed(zone.error());
    // Two enums share the name TriggerPhase, the script's and the physics engine's, and this maps
    // one to the other by name, not by value. Whatever is neither Enter nor Stay becomes Exit, so
    // a phase added to the script's enum needs a branch here.
    const auto phase = c.phase == TriggerPhase::Enter  ? engine::physics::TriggerPhase::Enter
                       : c.phase == TriggerPhase::Stay ? engine::physics::TriggerPhase::Stay
                                                       : engine::physics::TriggerPhase::Exit;
    // One star opens the lookup result and the second follows the pointer inside it. A false
    // return becomes a failure that names both objects, since the missing collider may be on
    // either.
    if (!engine::physics::deliverTrigger(phase, **collider, **zone))
        return Outcome::failed("trigger needs a collider on " + (*collider)->path() + " and on " +
                               (*zone)->path());
    return Outcome::done();
}

// ---- audio -------------------------------------------------------------------------------

// Plays since the last clear whose clip, source object name or source path is `name`.
int playsOf(Session& s, const std::string& name) {
    auto* audio = runningEngine(s).system<engine::audio::AudioSystem>();
    // With no audio system the count is zero, so `expect no sound` holds and a plain `expect
    // sound` fails with the usual message.
    if (!audio)
        return 0;
    int n = 0;
    // A play counts once even when the name fits its clip and its source alike. Plays that match
    // in different ways add up: one of a clip called Siren and one of another clip from an object
    // called Siren make 2.
    for (const engine::audio::SoundPlay& p : audio->playsSinceMark())
        if (p.clip == name || p.sourceName == name || p.sourcePath == name)
            ++n;
    return n;
}

Outcome expectSound(Session& s, const ExpectSound& c) {
    const int plays = playsOf(s, c.name);
    // Prepared before the branches because all three kinds of mismatch below show the same text.
    const std::string found = plays == 0 ? "no such play since the last clear"
                                         : std::to_string(plays) + " play(s) since the last clear";
    if (c.negated)
        return plays == 0 ? Outcome::done()
                          : Outcome::mismatch("no sound " + quoteText(c.name), found);
    // A count asks for exactly that many: with 6 wanted, 7 plays fail just as 5 do. Without a
    // count, one play or more is enough.
    if (c.count)
        return plays == *c.count ? Outcome::done()
                                 : Outcome::mismatch("sound " + quoteText(c.name) + " played " +
                                                         std::to_string(*c.count) + " time(s)",
                                                     found);
    if (plays > 0)
        return Outcome::done();
    return Outcome::mismatch("sound " + quoteText(c.name) + " played", found);
}

// ---- ad SDK ------------------------------------------------------------------------------

Outcome adRewarded(Session& s, const AdRewarded& c) {
    (void)s;
    // The SDK is reached through its single instance and not through the session, which is why s
    // goes unused.
    kits::ads::AdSdk& sdk = kits::ads::AdSdk::Instance();
    if (c.state == RewardedState::Complete)
        sdk.completeRewardedVideo();
    else
        sdk.setRewardedReady(c.state == RewardedState::Ready);
    return Outcome::done();
}

std::vector<int> placements(const engine::Records& r, AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return kits::ads::interstitialsSince(r);
    case AdKind::Banner:
        return kits::ads::bannersSince(r);
    case AdKind::Rewarded:
        return kits::ads::rewardedShowsSince(r);
    case AdKind::NativeHidden:
        return kits::ads::nativeHiddenSince(r);
    case AdKind::RewardedLoad:
        return kits::ads::rewardedLoadsSince(r);
    // An init carries a consent flag and no placement number, so it has no list to give; expectAd
    // handles that kind before it would call this. There is no default label, which lets compilers
    // that check enum switches point out a kind added later.
    case AdKind::Init:
        break;
    }
    return {};
}

Outcome expectAd(Session& s, const ExpectAd& c) {
    const engine::Records& r = runningEngine(s).records();
    bool found = false;
    std::string seen;
    // Init is compared by its consent flag and the other kinds by placement number, so the two
    // branches differ in what they collect. Both leave behind the same pair: whether a match was
    // found, and the text of what was seen.
    if (c.kind == AdKind::Init) {
        const std::vector<bool> inits = kits::ads::initConsentsSince(r);
        // Without a stated consent one init of either kind is enough; with one, a single init
        // carrying that value will do, whatever the others carried.
        found = c.consent ? std::find(inits.begin(), inits.end(), *c.consent) != inits.end()
                          : !inits.empty();
        for (bool b : inits)
            seen += std::string(seen.empty() ? "" : " ") + (b ? "true" : "false");
        if (seen.empty())
            seen = "none";
    } else {
        const std::vector<int> got = placements(r, c.kind);
        // A match anywhere in the list counts: with placements 1 and 6 recorded, `expect ad
        // interstitial 6` passes and so does `expect ad interstitial`.
        found = c.placement ? std::find(got.begin(), got.end(), *c.placement) != got.end()
                            : !got.empty();
        seen = listText(got);
    }
    std::string what = std::string(c.negated ? "no " : "") + "ad " + std::string(describe(c.kind));
    if (c.placement)
        what += " " + std::to_string(*c.placement);
    if (c.consent)
        what += *c.consent ? " true" : " false";
    // One test serves both forms. Found and not negated passes, not found and negated passes, and
    // the two remaining pairs are mismatches.
    if (found != c.negated)
        return Outcome::done();
    return Outcome::mismatch(what + " since the last clear", seen);
}

Outcome expectAds(Session& s, const ExpectAds& c) {
    const std::vector<int> got = placements(runningEngine(s).records(), c.kind);
    // The whole list has to agree, order and repeats included: `expect ads banner 1 2` fails on a
    // record of 1 2 2. An empty list in the command therefore holds only when no such ad was
    // recorded.
    if (got == c.placements)
        return Outcome::done();
    return Outcome::mismatch("ads " + std::string(describe(c.kind)) + " " + listText(c.placements),
                             listText(got));
}

// ---- analytics ---------------------------------------------------------------------------

Outcome expectEvent(Session& s, const ExpectEvent& c) {
    const engine::Records& r = runningEngine(s).records();
    // The same comparison as in expectAd: the event's presence has to differ from the negated
    // flag. On a mismatch the events since the mark are listed, which helps to spot a misspelt
    // name.
    if (kits::analytics::eventSince(r, c.name) != c.negated)
        return Outcome::done();
    return Outcome::mismatch(std::string(c.negated ? "no event " : "event ") + quoteText(c.name),
                             listText(kits::analytics::eventsSince(r)));
}

Outcome expectEvents(Session& s, const ExpectEvents& c) {
    const std::vector<std::string> got = kits::analytics::eventsSince(runningEngine(s).records());
    // These events in this order with nothing between them: a contiguous run of the record.
    const auto at = std::search(got.begin(), got.end(), c.names.begin(), c.names.end());
    // With A B C recorded, `B C` passes and `A C` does not. The empty test matters when nothing is
    // recorded: the search for an empty list then returns an iterator that equals end and would
    // look like a miss.
    if (at != got.end() || c.names.empty())
        return Outcome::done();
    return Outcome::mismatch("events " + listText(c.names), listText(got));
}

// ---- device bridge -----------------------------------------------------------------------

bool anyContains(const std::vector<std::string>& items, const std::string& text) {
    // A case-sensitive substring test. An empty text is contained in every string, so it matches
    // as soon as there is one item, but not when the list is empty.
    return std::any_of(items.begin(), items.end(),
                       [&](const std::string& i) { return i.find(text) != std::string::npos; });
}

Outcome expectUrl(Session& s, const ExpectUrl& c) {
    const auto urls = kits::device::urlsSince(runningEngine(s).records());
    if (anyContains(urls, c.text))
        return Outcome::done();
    return Outcome::mismatch("a URL containing " + quoteText(c.text), listText(urls));
}

Outcome expectToast(Session& s, const ExpectToast& c) {
    const auto toasts = kits::device::toastsSince(runningEngine(s).records());
    if (anyContains(toasts, c.text))
        return Outcome::done();
    return Outcome::mismatch("a toast containing " + quoteText(c.text), listText(toasts));
}

Outcome expectExitDialog(Session& s, const ExpectExitDialog&) {
    if (kits::device::exitDialogSince(runningEngine(s).records()))
        return Outcome::done();
    return Outcome::mismatch("the exit dialog shown", "none");
}

Outcome expectQuit(Session& s, const ExpectQuit&) {
    engine::Engine& e = runningEngine(s);
    // A quit can show in two places, the device's call records and the engine's own flag, and
    // either is enough. The flag is read from the engine directly, not from the records.
    if (kits::device::quitSince(e.records()) || e.quitRequested())
        return Outcome::done();
    return Outcome::mismatch("a quit request", "none");
}

// ---- parsing ------------------------------------------------------------------------------

std::optional<Action> parsePress(ArgReader& r) {
    if (r.atEnd())
        return r.expected("a button name, a label or a path like /Canvas/Play");
    // A label of several words may be typed without quotes: `press Get off`.
    const bool quoted = r.peek().quoted;
    // The quoted flag has to be read before take moves on to the next word. A quoted name is that
    // one word, while an unquoted one is the rest of the line, blanks included.
    std::string name = quoted ? r.take().text : r.rest();
    // Further words after a quoted name skip the checks below and go to done with an empty Press,
    // so the name already taken is not carried along.
    if (quoted && !r.atEnd())
        return r.done(Press{});
    // Catches a line such as `press Get "off"`, where the rest of the line is taken as it was
    // typed and the quotes would become part of the label.
    if (name.find('"') != std::string::npos)
        return r.fail(r.name() + ": a quote in the middle of a word; write the label in quotes");
    // The same rule that the query reader applies to quoted paths: `/A//B`, `/A/` and a lone slash
    // each contain an empty object name. The empty test keeps front and back from being called on
    // an empty string.
    if (!name.empty() && name.front() == '/' &&
        (name.back() == '/' || name.find("//") != std::string::npos))
        return r.fail(r.name() + ": empty object name in the path \"" + name + "\"");
    return r.done(Press{std::move(name)});
}

std::optional<Action> parseTouchButton(ArgReader& r) {
    std::optional<std::string> name = r.text("a control name");
    if (!name)
        return std::nullopt;
    const std::optional<std::size_t> state = r.choose({"down", "up"});
    // choose gives the position in its list, so 0 stands for "down"; swapping the two words above
    // would swap press and release.
    return state ? r.done(TouchButton{std::move(*name), *state == 0}) : std::nullopt;
}

std::optional<Action> parseTouchAxis(ArgReader& r) {
    std::optional<std::string> name = r.text("a control name");
    if (!name)
        return std::nullopt;
    const std::optional<double> value = r.number("an axis value like 0.6");
    return value ? r.done(TouchAxis{std::move(*name), *value}) : std::nullopt;
}

std::optional<Action> parsePointerMove(ArgReader& r) {
    const std::optional<double> dx = r.number("DX and DY numbers");
    if (!dx)
        return std::nullopt;
    // A separate message for the second number, so `pointer move 10` is told that DY is missing
    // and not that both are.
    const std::optional<double> dy = r.number("a DY number after DX");
    return dy ? r.done(PointerMove{*dx, *dy}) : std::nullopt;
}

std::optional<Action> parseTrigger(ArgReader& r) {
    const std::optional<std::size_t> phase = r.choose({"enter", "stay", "exit"});
    if (!phase)
        return std::nullopt;
    // The collider is read first and the trigger second, and the message for the second says so,
    // because two targets in the wrong order would read just as well.
    std::optional<Query> collider = r.target("a collider target and a trigger target");
    if (!collider)
        return std::nullopt;
    std::optional<Query> zone = r.target("a trigger target after the collider");
    if (!zone)
        return std::nullopt;
    // Indexed by the position that choose returned, so the order here has to follow the words
    // enter, stay, exit above. A change to one list without the other would deliver the wrong
    // phase with no error.
    static constexpr std::array<TriggerPhase, 3> phases{TriggerPhase::Enter, TriggerPhase::Stay,
                                                        TriggerPhase::Exit};
    return r.done(Trigger{phases[*phase], std::move(*collider), std::move(*zone)});
}

std::optional<Action> parseAdRewarded(ArgReader& r) {
    const std::optional<std::size_t> state = r.choose({"ready", "none", "complete"});
    // Paired by position with the words given to choose: "none" is at 1 in both lists.
    static constexpr std::array<RewardedState, 3> states{RewardedState::Ready, RewardedState::None,
                                                         RewardedState::Complete};
    return state ? r.done(AdRewarded{states[*state]}) : std::nullopt;
}

std::optional<Action> parseExpectAd(ArgReader& r, bool negated) {
    const std::optional<std::size_t> kind =
        r.choose({"interstitial", "banner", "rewarded", "native-hidden", "init", "rewarded-load"});
    if (!kind)
        return std::nullopt;
    // Paired by position with the words above, so a new kind has to go to the same place in both.
    // The order is not that of the help text, where rewarded-load follows rewarded in the `expect
    // ads` list.
    static constexpr std::array<AdKind, 6> kinds{AdKind::Interstitial, AdKind::Banner,
                                                 AdKind::Rewarded,     AdKind::NativeHidden,
                                                 AdKind::Init,         AdKind::RewardedLoad};
    ExpectAd check{kinds[*kind], std::nullopt, std::nullopt, negated};
    // A bare kind is complete and matches whichever placement or consent was recorded.
    // native-hidden reads no number at all, so it finishes here even when more words follow.
    if (r.atEnd() || check.kind == AdKind::NativeHidden)
        return r.done(std::move(check));
    if (check.kind == AdKind::Init) {
        // Both words are tested before take, which leaves the comparison below with just two
        // cases: what is not "true" must be "false".
        if (!r.peekIs("true") && !r.peekIs("false"))
            return r.expected("true or false");
        check.consent = r.take().raw == "true";
        return r.done(std::move(check));
    }
    check.placement = r.smallWhole("a placement number");
    // An empty placement at this point means that the number could not be read, not that none was
    // asked for; that case has returned above.
    return check.placement ? r.done(std::move(check)) : std::nullopt;
}

std::optional<Action> parseExpectAds(ArgReader& r) {
    // init and native-hidden are not offered, as neither takes a placement number in the single
    // form either. With four words in place of six the positions differ from those in
    // parseExpectAd, so this function keeps a table of its own.
    const std::optional<std::size_t> kind =
        r.choose({"interstitial", "banner", "rewarded", "rewarded-load"});
    if (!kind)
        return std::nullopt;
    static constexpr std::array<AdKind, 4> kinds{AdKind::Interstitial, AdKind::Banner,
                                                 AdKind::Rewarded, AdKind::RewardedLoad};
    ExpectAds check{kinds[*kind], {}};
    // No numbers at all is accepted: `expect ads banner` gives an empty list, which expectAds
    // takes to mean that no banner was requested.
    while (!r.atEnd()) {
        const std::optional<int> n = r.smallWhole("placement numbers");
        if (!n)
            return std::nullopt;
        check.placements.push_back(*n);
    }
    return r.done(std::move(check));
}

std::optional<Action> parseExpectSound(ArgReader& r, bool negated) {
    std::optional<std::string> name = r.text("a sound name");
    if (!name)
        return std::nullopt;
    ExpectSound check{std::move(*name), std::nullopt, negated};
    // The count is read only for the positive form. After `expect no sound NAME` a number stays
    // unread, so count is not set together with negated, and expectSound can test negated first
    // without losing a count.
    if (!negated && !r.atEnd()) {
        check.count = r.smallWhole("a number of plays after the name");
        if (!check.count)
            return std::nullopt;
    }
    return r.done(std::move(check));
}

std::optional<Action> parseExpectEvent(ArgReader& r, bool negated) {
    std::optional<std::string> name = r.text("an event name");
    return name ? r.done(ExpectEvent{std::move(*name), negated}) : std::nullopt;
}

std::optional<Action> parseExpectEvents(ArgReader& r) {
    ExpectEvents events;
    while (!r.atEnd()) {
        std::optional<std::string> name = r.text("event names");
        if (!name)
            return std::nullopt;
        events.names.push_back(std::move(*name));
    }
    // At least one name is required, so the check in expectEvents for an empty list does not come
    // into play for commands read here.
    return events.names.empty() ? r.expected("event names") : r.done(std::move(events));
}

} // namespace

// Each entry is filled by position: the command's words, section, usage, summary, example, parser,
// bind step and run step, then optional extras. An empty pair of braces holds the place of a step
// that the command does not have; leaving it out would shift the later fields. The type given to
// runAs has to be the one that the entry's parser produces.
void registerServiceCommands(CommandTable& t) {
    // Acting
    t.add({"press",
           Section::Acting,
           "press NAME-OR-LABEL-OR-PATH",
           "clicks an active, interactable button that nothing covers, running its bound "
           "operations",
           "press Play",
           parsePress,
           {},
           runAs<Press>(press),
           {},
           false,
           "  A button is found by its object name, the label it shows (press Get off) or its "
           "path.\n  A press lands where a finger would: a dialog's backdrop or a loading "
           "screen over the button takes it, and the press fails naming what covers it."});
    // This entry and the next have a parser but leave the run step empty; the text in the field
    // after it names the touch controls instead.
    t.add({"touch button",
           Section::Acting,
           "touch button \"NAME\" down|up",
           "a named button of the touch controls",
           "touch button \"Fire\" down",
           parseTouchButton,
           {},
           {},
           "the touch controls"});
    t.add({"touch axis",
           Section::Acting,
           "touch axis \"NAME\" X",
           "a named axis of the touch controls",
           "touch axis \"Joystick Move Y\" 0.6",
           parseTouchAxis,
           {},
           {},
           "the touch controls"});
    t.add({"pointer down",
           Section::Acting,
           "pointer down",
           "the primary pointer goes down",
           "pointer down",
           parseNoArguments<PointerDown>,
           {},
           runAs<PointerDown>(pointerDown)});
    t.add({"pointer up",
           Section::Acting,
           "pointer up",
           "the primary pointer goes up",
           "pointer up",
           parseNoArguments<PointerUp>,
           {},
           runAs<PointerUp>(pointerUp)});
    t.add({"pointer move",
           Section::Acting,
           "pointer move DX DY",
           "the primary pointer moves",
           "pointer move 10 -5",
           parsePointerMove,
           {},
           runAs<PointerMove>(pointerMove)});
    t.add({"key back",
           Section::Acting,
           "key back",
           "the device back key (Escape) goes down this frame",
           "key back",
           parseNoArguments<KeyBack>,
           {},
           runAs<KeyBack>(keyBack)});
    // The one entry here with a bind step. Its two arguments are queries for objects, and both are
    // passed to the binder under the command's name before the command runs; the rest carry plain
    // names, numbers and choices.
    t.add({"trigger", Section::Acting, "trigger enter|stay|exit COLLIDER TRIGGER",
           "delivers one trigger callback", "trigger enter /Player /Zone", parseTrigger,
           bindAs<Trigger>([](const Trigger& c, BindContext& b) {
               b.target(c.collider, "trigger");
               b.target(c.trigger, "trigger");
           }),
           runAs<Trigger>(trigger)});
    t.add({"ad rewarded",
           Section::Acting,
           "ad rewarded ready|none|complete",
           "the ad SDK stand-in's rewarded video: ready, none, or watched to the end",
           "ad rewarded ready",
           parseAdRewarded,
           {},
           runAs<AdRewarded>(adRewarded)});

    // Checking
    t.add({"expect sound",
           Section::Checking,
           "expect sound NAME [N]",
           "a clip or source played since the last clear (exactly N times)",
           "expect sound coin_add 6",
           [](ArgReader& r) { return parseExpectSound(r, false); },
           {},
           runAs<ExpectSound>(expectSound)});
    // Shares its check and its action type with `expect sound`; the flag fixed in the small parser
    // function is the whole difference. The ad and event pairs below are built the same way.
    t.add({"expect no sound",
           Section::Checking,
           "expect no sound NAME",
           "the clip or source did not play since the last clear",
           "expect no sound Siren",
           [](ArgReader& r) { return parseExpectSound(r, true); },
           {},
           runAs<ExpectSound>(expectSound)});
    t.add({"expect ad",
           Section::Checking,
           "expect ad KIND [N]",
           "an ad request since the last clear: interstitial N, banner N, rewarded, "
           "native-hidden, init true|false, rewarded-load N",
           "expect ad interstitial 6",
           [](ArgReader& r) { return parseExpectAd(r, false); },
           {},
           runAs<ExpectAd>(expectAd)});
    t.add({"expect no ad",
           Section::Checking,
           "expect no ad KIND [N]",
           "no such ad request since the last clear",
           "expect no ad banner",
           [](ArgReader& r) { return parseExpectAd(r, true); },
           {},
           runAs<ExpectAd>(expectAd)});
    t.add({"expect ads",
           Section::Checking,
           "expect ads interstitial|banner|rewarded|rewarded-load N...",
           "exactly these placements since the last clear, in this order",
           "expect ads banner 1 2",
           parseExpectAds,
           {},
           runAs<ExpectAds>(expectAds)});
    t.add({"expect event",
           Section::Checking,
           "expect event \"NAME\"",
           "an analytics design event since the start or the last clear",
           "expect event \"Level_Start\"",
           [](ArgReader& r) { return parseExpectEvent(r, false); },
           {},
           runAs<ExpectEvent>(expectEvent)});
    t.add({"expect no event",
           Section::Checking,
           "expect no event \"NAME\"",
           "no such analytics event since the start or the last clear",
           "expect no event \"Level_Fail\"",
           [](ArgReader& r) { return parseExpectEvent(r, true); },
           {},
           runAs<ExpectEvent>(expectEvent)});
    t.add({"expect events",
           Section::Checking,
           "expect events \"A\" \"B\" ...",
           "these events, in this order, with nothing between them",
           "expect events \"A\" \"B\"",
           parseExpectEvents,
           {},
           runAs<ExpectEvents>(expectEvents)});
    t.add({"expect url",
           Section::Checking,
           "expect url \"TEXT\"",
           "the device bridge opened a URL containing TEXT",
           "expect url \"play.google.com\"",
           parseOneText<ExpectUrl>,
           {},
           runAs<ExpectUrl>(expectUrl)});
    t.add({"expect toast",
           Section::Checking,
           "expect toast \"TEXT\"",
           "the device bridge showed a toast containing TEXT",
           "expect toast \"Saved\"",
           parseOneText<ExpectToast>,
           {},
           runAs<ExpectToast>(expectToast)});
    t.add({"expect exit-dialog",
           Section::Checking,
           "expect exit-dialog",
           "the device bridge showed the exit dialog",
           "expect exit-dialog",
           parseNoArguments<ExpectExitDialog>,
           {},
           runAs<ExpectExitDialog>(expectExitDialog)});
    t.add({"expect quit",
           Section::Checking,
           "expect quit",
           "a quit was requested (the script goes on)",
           "expect quit",
           parseNoArguments<ExpectQuit>,
           {},
           runAs<ExpectQuit>(expectQuit)});
    // What `clear` forgets besides the log: the device's call records and the sounds.
    t.addClearHook([](Session& s) {
        // The ad, analytics and device checks all read from these records, so moving this one mark
        // makes them all start afresh.
        s.app().records().clearMark();
        // Plays are kept by the audio system under a mark of its own. Without this second step
        // `expect sound` would go on counting plays from before the clear. The system may be
        // absent, as in playsOf.
        if (auto* audio = runningEngine(s).system<engine::audio::AudioSystem>())
            audio->clearMark();
    });
}

} // namespace app::scenario

/*
 * Measures the time since the stored daily-bonus claim and turns what is left of its 24 hours into
 * countdown text. Waking records the first instance in the run's singletons and then takes the
 * measurement; finding a claim there is what lets the per-frame update do its work. The update
 * reads the stored claim again at each refresh, so a newer claim moves the countdown without
 * another measurement. Stored text passes through one decoder, and a missing and an unreadable
 * claim look the same to its callers.
 */
#include "game/presentation/TimeManagement.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/menus/MainMenuHandler.h"
#include "game/presentation/DailyBonusRecords.h"
#include "game/presentation/LastClaimTime.h"
#include "game/state/PrefKeys.h"

#include <cstdlib>

namespace game {

namespace {

constexpr float kRefreshSeconds = 1.f;
constexpr std::size_t kLoggedTextLimit = 40;

// The class's static, kept per run so a restart starts with none recorded.
struct TimeManagementStatics {
    engine::Ref<TimeManagement> instance;
};

// Returns a copy of the reference, so readers of the registered property cannot reach the slot
// that awake assigns.
engine::Ref<TimeManagement> recordedInstance() {
    return TimeManagement::instance();
}

// Appends a sign if needed, then at least two digits: 7 becomes "07", -5 becomes "-05" and 12
// stays "12". The padding looks at the magnitude, so the minus sign does not count as a digit.
void appendComponent(std::string& out, std::int64_t value) {
    if (value < 0)
        out += '-';
    const std::int64_t magnitude = std::llabs(value);
    if (magnitude < 10)
        out += '0';
    out += std::to_string(magnitude);
}

// Formats through a clock fixed at the given moment, borrowing only the zone offset from the run's
// clock.
std::string isoOf(std::int64_t utcMicros) {
    const engine::WallClock& clock = engine::runClock();
    return engine::WallClock::fixed(utcMicros, clock.tzOffsetMinutes()).formatIso();
}

double secondsOf(std::int64_t micros) {
    return static_cast<double>(micros) / static_cast<double>(TimeManagement::kMicrosPerSecond);
}

} // namespace

engine::Ref<TimeManagement>& TimeManagement::instance() {
    return engine::runSingletons().get<TimeManagementStatics>().instance;
}

// The instance has to be recorded before the measurement at the end, because the measurement
// compares itself with the recorded one to decide whether to report a bad value.
void TimeManagement::awake() {
    engine::Ref<TimeManagement>& recorded = instance();
    if (!recorded) {
        recorded = this;
        world().dontDestroyOnLoad(gameObject());
    } else if (recorded.get() != this) {
        world().destroy(gameObject());
    }
    GetTheTimeDifference();
}

std::optional<std::int64_t> TimeManagement::storedLastClaim(bool report) {
    if (!engine::runPrefs().hasKey(keys::DailyBonusLastTime))
        return std::nullopt;
    const std::string text = Constants::GetDailyBonusLastTime();
    std::string why;
    std::optional<std::int64_t> moment =
        lastclaim::decode(text, engine::runClock().tzOffsetMinutes(), &why);
    if (!moment && report) {
        const std::string shown =
            text.size() > kLoggedTextLimit ? text.substr(0, kLoggedTextLimit) + "..." : text;
        engine::runLog().warning("TimeManagement: stored last claim \"" + shown +
                                 "\" does not read (" + why + "); taken as no claim");
    }
    return moment;
}

void TimeManagement::GetTheTimeDifference() {
    currentDate = engine::runClock().utcMicros();
    // A copy about to remove itself measures too, but only the kept one reports a bad value.
    const std::optional<std::int64_t> claim = storedLastClaim(instance().get() == this);
    // Without a claim the difference is zero, so the whole-day test below cannot pass.
    bonusTimeDifference = currentDate - claim.value_or(currentDate);
    if (claim) {
        isNotFirstTime = true;
        // One second back, so the countdown refreshes on the next frame.
        timespent = static_cast<float>(engine::runTime().time) - kRefreshSeconds;
    }
    // Truncation makes 23 hours count as 0 days and 25 hours as 1. A claim later than the current
    // clock gives a negative span and does not pass either.
    if (wholeDays(bonusTimeDifference) > 0)
        Constants::SetDailyBonusDontShowAgain(1);
}

void TimeManagement::update() {
    if (!isNotFirstTime)
        return;
    const float now = static_cast<float>(engine::runTime().time);
    if (now - timespent < kRefreshSeconds)
        return;
    // Noted before the claim is read, so a claim that is missing or does not read is tried again a
    // second later and not on every frame.
    timespent = now;
    const std::optional<std::int64_t> claim = storedLastClaim(false);
    if (!claim)
        return;
    // A claim made 20 hours ago leaves 4 hours, shown as "04:00:00"; once the day has passed the
    // value turns negative.
    bonusTime = *claim + kMicrosPerDay - engine::runClock().utcMicros();
    nextBonusTimer = countdownText(bonusTime);
    if (const MainMenuHandler* menu = MainMenuHandler::instance().get())
        for (const engine::Ref<engine::ui::Text>& label : menu->remainingTimeText)
            if (engine::ui::Text* text = label.get())
                text->text = nextBonusTimer;
}

// Division drops the fraction of a second, then each component is reduced on its own: 3725 seconds
// give 1 hour, 62 % 60 = 2 minutes and 5 seconds, so "01:02:05". Both operators truncate toward
// zero, which is why each nonzero part of a negative span carries its own sign.
std::string TimeManagement::countdownText(std::int64_t micros) {
    const std::int64_t totalSeconds = micros / kMicrosPerSecond;
    std::string out;
    appendComponent(out, totalSeconds / 3600 % 24);
    out += ':';
    appendComponent(out, totalSeconds / 60 % 60);
    out += ':';
    appendComponent(out, totalSeconds % 60);
    return out;
}

void TimeManagement::describe(engine::meta::TypeBuilder<TimeManagement>& t) {
    t.staticProperty("instance", &recordedInstance)
        .help("the surviving time keeper")
        .field("isNotFirstTime", &TimeManagement::isNotFirstTime)
        .help("a last claim has been found; the countdown is refreshed")
        .field("nextBonusTimer", &TimeManagement::nextBonusTimer)
        .help("the countdown text last built")
        .field("timespent", &TimeManagement::timespent)
        .help("game seconds at the last refresh")
        .computed<std::string>("currentDate",
                               [](TimeManagement& m) { return isoOf(m.currentDate); })
        .help("the moment of the last measurement")
        .computed<double>("bonusTimeDifference",
                          [](TimeManagement& m) { return secondsOf(m.bonusTimeDifference); })
        .help("the time from the last claim to the last measurement")
        .computed<double>("bonusTime", [](TimeManagement& m) { return secondsOf(m.bonusTime); })
        .help("the time still to wait for the next reward")
        .op("GetTheTimeDifference", &TimeManagement::GetTheTimeDifference)
        .help("measures the time since the last claim; a day or more makes a reward due");
}

} // namespace game

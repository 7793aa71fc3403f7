// The daily bonus's stored last-claim moment and its time keeper: the stored format against
// values made by hand, round trips through the store across zones and offset changes, bad
// stored text, the measurement at start-up, the countdown text and the keeper's survival.
#include "engine/core/WallClock.h"
#include "engine/scene/SceneLoader.h"
#include "game/presentation/DailyBonusRecords.h"
#include "game/presentation/LastClaimTime.h"
#include "game/presentation/TimeManagement.h"
#include "tests/game/presentation/PresentationFixture.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::WallClock;
using game::Constants;
using game::TimeManagement;

// Spans here are in microseconds, the unit of utcMicros(), so they add straight onto a parsed
// moment. An hour is 3,600,000,000, already too big for 32 bits.
constexpr std::int64_t kMinute = 60 * TimeManagement::kMicrosPerSecond;
constexpr std::int64_t kHour = 60 * kMinute;

// Text that does not parse is recorded as a failure and becomes 0, so the test runs on and the
// message names the text. EXPECT is needed because ASSERT cannot be used in a function that
// returns a value.
std::int64_t utcOf(const char* iso) {
    const std::optional<WallClock> c = WallClock::parseIso(iso);
    EXPECT_TRUE(c.has_value()) << iso;
    return c ? c->utcMicros() : 0;
}

// The usual course is to start a run, store a claim, start a later run and make the keeper, which
// measures as it is made. The claim must be stored before keeper() is called, because the tests
// read bonusTimeDifference and isNotFirstTime right after it with no frame in between.
class DailyBonusTimeTest : public test::PresentationFixture {
  protected:
    // A new run of the app at this moment, on the same device.
    void startAt(std::int64_t utcMicros, int tzOffsetMinutes) {
        // Set before the new run, so whatever reads the time while starting already sees the new
        // moment and zone.
        clock.set(utcMicros, tzOffsetMinutes);
        newRun();
    }
    TimeManagement& keeper() { return make<TimeManagement>("TimeKeeper"); }
    // Takes moment and zone from the test clock and writes straight to the store, so it needs no
    // keeper and can run before one is made.
    void claimNow() { Constants::SetDailyBonusLastTime(game::lastclaim::encode(clock)); }
    // Counts the lines instead of just finding one, so that a warning logged twice is told from
    // one logged once. Lines of other levels do not count, even when they hold the text.
    int warningsWith(const std::string& text) const {
        return static_cast<int>(
            std::count_if(log.lines().begin(), log.lines().end(), [&](const auto& l) {
                return l.level == engine::LogLevel::Warning &&
                       l.text.find(text) != std::string::npos;
            }));
    }
};

} // namespace

// The stored value is UTC ticks since 0001-01-01 with the top bit set: worked out by hand.
TEST(LastClaimTimeFormat, StoredValuesMadeByTheRuleReadBackInEveryZone) {
    struct Case {
        const char* moment;
        const char* stored;
        std::vector<int> offsets; // zones it is written and read in, minutes from UTC
    };
    const std::vector<int> zones = {0, 60, -480, 330, 840};
    // A tick is a tenth of a microsecond. -8584036768854775808 plus 2^63 is 639335268000000000,
    // the ticks up to 2026-12-22 09:00 UTC. The first two rows write one moment in two ways and so
    // share a value; the two March rows are a second apart and differ by 10,000,000.
    const std::vector<Case> cases = {
        {"2026-12-22T09:00:00Z", "-8584036768854775808", zones},
        {"2026-12-22T10:00:00+01:00", "-8584036768854775808", zones},
        {"1970-01-01T00:00:00Z", "-8602016068854775808", zones},
        {"2026-03-29T00:59:59Z", "-8584268608864775808", zones},
        {"2026-03-29T01:00:00Z", "-8584268608854775808", zones},
        // The calendar's ends, in the zones where the local time stays inside it.
        {"0001-01-01T00:00:00Z", "-9223372036854775808", {0, 60, 840}},
        {"9999-12-31T23:59:59Z", "-6067993060864775808", {0, -480}},
    };
    for (const Case& c : cases) {
        const std::int64_t utc = utcOf(c.moment);
        // One text is expected at every offset of the row because the value holds UTC. The offset
        // still matters for the calendar check, which is made on the local time.
        for (int offset : c.offsets) {
            EXPECT_EQ(game::lastclaim::encode(WallClock::fixed(utc, offset)), c.stored)
                << c.moment << " written at offset " << offset;
            EXPECT_EQ(game::lastclaim::decode(c.stored, offset), utc)
                << c.moment << " read at offset " << offset;
        }
    }
    EXPECT_EQ(game::lastclaim::decode("-9223372036854775808", -480), std::nullopt)
        << "year 1 at midnight UTC is still year 0 eight hours behind";
    EXPECT_EQ(game::lastclaim::decode("-6067993060864775808", 60), std::nullopt)
        << "past 9999 an hour ahead";
}

// Local 00:30 on 0001-01-01 one hour ahead of UTC is 23:30 the day before in UTC: stored 2^62
// higher, and back.
TEST(LastClaimTimeFormat, AMomentBeforeYearOneInUtcIsStoredAboveTheCeilingAndReadBack) {
    const std::int64_t utc = utcOf("0001-01-01T00:30:00+01:00");
    const std::string stored = game::lastclaim::encode(WallClock::fixed(utc, 60));
    // Half an hour before year one is -18,000,000,000 ticks. Adding 2^62 gives
    // 4611686000427387904, and setting the top bit takes off 2^63, which leaves this value.
    EXPECT_EQ(stored, "-4611686036427387904");
    EXPECT_EQ(game::lastclaim::decode(stored, 60), utc);
    EXPECT_EQ(game::lastclaim::decode(stored, -60), std::nullopt)
        << "before 0001-01-01 in local time: out of the calendar";
}

TEST(LastClaimTimeFormat, TextThatIsNotTheFormatReadsAsNoMoment) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The two range rows lie one step outside the 64-bit limits. Values from zero up lack the top
    // bit, even 639335268000000000, which is a real moment's tick count. -4611686018427387905 plus
    // 2^63 is 2^62 - 1, one tick before year one by the 2^62 rule; -1 lands far past 9999.
    const std::vector<Case> cases = {
        {"", "empty"},
        {"yesterday", "not a decimal integer"},
        {"-8584036768854775808x", "not a decimal integer"},
        {" -8584036768854775808", "not a decimal integer"},
        {"+5", "not a decimal integer"},
        {"-", "not a decimal integer"},
        {"-8584036768.5", "not a decimal integer"},
        {"9223372036854775808", "out of the 64-bit range"},
        {"-9223372036854775809", "out of the 64-bit range"},
        {"639335268000000000", "not marked as a local time"},
        {"0", "not marked as a local time"},
        {"-1", "outside the calendar"},
        {"-4611686018427387905", "outside the calendar"},
    };
    for (const Case& c : cases) {
        std::string why;
        // The reason is checked along with the empty result, so text refused on the wrong ground
        // still fails.
        EXPECT_EQ(game::lastclaim::decode(c.text, 0, &why), std::nullopt) << '"' << c.text << '"';
        EXPECT_EQ(why, c.why) << '"' << c.text << '"';
    }
}

TEST_F(DailyBonusTimeTest, AClaimRoundTripsThroughTheStoreAcrossZonesAndOffsetChanges) {
    struct Case {
        int writtenAt; // zone offsets, minutes
        int readAt;
    };
    // Both sides of a spring-forward and a fall-back change, a half-hour zone, a date-line
    // crossing, and no change at all.
    const std::vector<Case> cases = {{60, 120},  {120, 60},   {-300, -240},
                                     {330, 330}, {840, -600}, {0, 0}};
    // At offset 60 this is 01:30 local, half an hour before Europe's clocks go forward at 01:00
    // UTC; the reading 30 hours later falls after the change.
    const std::int64_t claim = utcOf("2026-03-29T00:30:00Z");
    for (const Case& c : cases) {
        // A fresh store for each case keeps an earlier claim from answering for this one. Both
        // runs within the case share it, which is how the claim reaches the second run.
        prefs = engine::Prefs::inMemory();
        startAt(claim, c.writtenAt);
        claimNow();
        startAt(claim + 30 * kHour, c.readAt);
        const TimeManagement& k = keeper();
        // The difference is taken in UTC. From 840 to -600 the local clock drops back 24 hours,
        // yet the full 30 hours are measured.
        EXPECT_EQ(k.bonusTimeDifference, 30 * kHour) << c.writtenAt << " -> " << c.readAt;
        EXPECT_TRUE(k.isNotFirstTime);
        EXPECT_EQ(game::lastclaim::decode(Constants::GetDailyBonusLastTime(), c.readAt), claim);
        const WallClock readBack = WallClock::fixed(claim, c.readAt);
        EXPECT_EQ(readBack.localMicros() - claim, c.readAt * kMinute) << "shown in the new zone";
    }
}

TEST_F(DailyBonusTimeTest, ABadStoredMomentReadsAsNoneWithOneLogLineAndNothingStops) {
    for (const char* text : {"", "garbage", "99999999999999999999", "123"}) {
        prefs = engine::Prefs::inMemory();
        // The log is replaced along with the store, so the single warning counted below belongs to
        // this text alone.
        log = engine::Log();
        startAt(utcOf("2026-12-23T09:00:00Z"), 0);
        Constants::SetDailyBonusLastTime(text);
        // Starts at 0 so that a day wrongly counted from bad text would show up as 1.
        Constants::SetDailyBonusDontShowAgain(0);
        TimeManagement& k = keeper();
        EXPECT_FALSE(k.isNotFirstTime) << '"' << text << '"';
        EXPECT_EQ(k.bonusTimeDifference, 0);
        EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), 0) << "no whole day measured";
        EXPECT_EQ(warningsWith("stored last claim"), 1) << '"' << text << '"';
        seconds(3);
        EXPECT_EQ(k.nextBonusTimer, "") << "no countdown without a moment";
        EXPECT_EQ(Constants::GetDailyBonusLastTime(), text) << "kept as stored";
        claimNow();
        // Measures again on the same keeper, which shows that bad text does not put it out of
        // action for the rest of the run.
        k.GetTheTimeDifference();
        EXPECT_TRUE(k.isNotFirstTime) << "a good value reads at once";
    }
}

TEST_F(DailyBonusTimeTest, TheStartUpMeasurementCountsWholeDaysAndReopensTheOffer) {
    struct Case {
        std::int64_t after;
        std::int64_t days;
        int flag; // "DAILY_BONUS_DONT_SHOW_AGAIN" after the measurement
    };
    // Days are cut toward zero: 47 h 59 min is 1, and -2 h is 0 where rounding down would give -1.
    // The flag goes to 1 from one whole day on. A clock set back leaves it at 0, even at -25 h,
    // which counts as -1 day.
    const std::vector<Case> cases = {
        {23 * kHour + 59 * kMinute, 0, 0},
        {24 * kHour, 1, 1},
        {47 * kHour + 59 * kMinute, 1, 1},
        {48 * kHour, 2, 1},
        {-2 * kHour, 0, 0},
        {-25 * kHour, -1, 0},
    };
    const std::int64_t claim = utcOf("2026-12-22T09:00:00Z");
    for (const Case& c : cases) {
        prefs = engine::Prefs::inMemory();
        startAt(claim, -480);
        claimNow();
        Constants::SetDailyBonusDontShowAgain(0);
        startAt(claim + c.after, -480);
        const TimeManagement& k = keeper();
        EXPECT_EQ(TimeManagement::wholeDays(k.bonusTimeDifference), c.days)
            << c.after / kMinute << " min";
        EXPECT_EQ(Constants::GetDailyBonusDontShowAgain(), c.flag) << c.after / kMinute << " min";
    }
}

// A store that never held a claim is an ordinary first run, so it brings no warning, while an
// empty text that was stored does.
TEST_F(DailyBonusTimeTest, WithNoClaimStoredTheDifferenceIsZeroAndTheCountdownDoesNotRun) {
    TimeManagement& k = keeper();
    EXPECT_FALSE(k.isNotFirstTime);
    EXPECT_EQ(k.bonusTimeDifference, 0);
    seconds(2);
    EXPECT_EQ(k.nextBonusTimer, "");
    EXPECT_EQ(warningsWith("stored last claim"), 0);
}

TEST(TimeManagementCountdown, HoursMinutesAndSecondsWithTheirSignsAndTheHoursWrap) {
    struct Case {
        std::int64_t left;
        const char* text;
    };
    const std::int64_t s = TimeManagement::kMicrosPerSecond;
    // Each part is cut toward zero and carries its own sign, so -1 s gives "00:00:-01" with plain
    // zeros. The 999,999 microseconds past 3 s are dropped. Hours are taken modulo 24: 26 h shows
    // as 02 and 49 h as 01.
    const std::vector<Case> cases = {
        {23 * kHour + 59 * kMinute + 59 * s, "23:59:59"},
        {kHour + 2 * kMinute + 3 * s + 999'999, "01:02:03"},
        {0, "00:00:00"},
        {-s, "00:00:-01"},
        {-(kHour + 5 * kMinute + 9 * s), "-01:-05:-09"},
        {-(12 * kHour + 30 * kMinute), "-12:-30:00"},
        {26 * kHour, "02:00:00"},
        {49 * kHour + 10 * kMinute, "01:10:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimeManagement::countdownText(c.left), c.text) << c.left;
}

// Four frames make a second here, and the countdown runs to 24 hours after the claim. After the
// first frame 22:59:59.75 is left and after the fifth 22:59:58.75; the text drops the fractions.
TEST_F(DailyBonusTimeTest, TheCountdownRefreshesOnTheFirstFrameThenOnceASecondOfGameTime) {
    const std::int64_t claim = utcOf("2026-12-22T09:00:00Z");
    startAt(claim, 60);
    claimNow();
    startAt(claim + kHour, 60);
    TimeManagement& k = keeper();
    frames(1);
    EXPECT_EQ(k.nextBonusTimer, "22:59:59") << "a frame of the clock has passed";
    frames(3);
    EXPECT_EQ(k.nextBonusTimer, "22:59:59") << "not yet a second later";
    frames(1);
    EXPECT_EQ(k.nextBonusTimer, "22:59:58");
    slowDown(0.f);
    seconds(5);
    EXPECT_EQ(k.nextBonusTimer, "22:59:58") << "frozen while game time stands still";
    slowDown(1.f);
    // The jump moves the wall clock but not game time, so the text catches up only once another
    // second of frames has run.
    clock.shift(23 * 3600.0);
    seconds(1);
    // 1 h + 23 h jumped + 7.25 s of frames (the wall clock runs on while paused).
    EXPECT_EQ(k.nextBonusTimer, "00:00:-07") << "past due: negative components";
}

namespace {

// Here the keepers come out of scene files instead of make(), so a second copy can turn up when a
// scene is loaded again.
class TimeKeeperScenesTest : public test::PresentationFixture {
  protected:
    // The order of the build table gives the indices that load() takes: 0 is the menu scene and 1
    // the other.
    TimeKeeperScenesTest() : loader(registry, PURSUIT_TEST_DATA "/scenes") {
        world().setBuildTable({"time_menu.json", "time_other.json"});
        world().setSceneBuilder(loader.builder());
    }
    // Members are destroyed right after this body and before the base class, so the engine is shut
    // down here, while the loader whose builder the world was given still exists.
    ~TimeKeeperScenesTest() override { engine->shutdown(); }
    void load(int index) {
        world().loadScene(index);
        frames(1);
    }
    std::vector<TimeManagement*> keepers() { return world().findAll<TimeManagement>(true); }

    engine::SceneLoader loader;
};

} // namespace

TEST_F(TimeKeeperScenesTest, TheFirstKeeperSurvivesSceneLoadsAndALaterCopyRemovesItself) {
    load(0);
    // ASSERT, because the next line indexes the list and must not run on an empty one.
    ASSERT_EQ(keepers().size(), 1u);
    TimeManagement* first = keepers()[0];
    EXPECT_EQ(TimeManagement::instance().get(), first);
    load(1);
    EXPECT_EQ(keepers(), std::vector<TimeManagement*>{first}) << "kept across a load";
    load(0);
    // One more frame than load() runs by itself, before the menu's second keeper is expected to be
    // gone.
    frames(1);
    EXPECT_EQ(keepers(), std::vector<TimeManagement*>{first}) << "the menu's own copy removed";
    EXPECT_NE(world().findByPath("/Menu"), nullptr) << "the rest of the scene stays";

    newRun();
    world().setBuildTable({"time_menu.json", "time_other.json"});
    world().setSceneBuilder(loader.builder());
    // No scene has been loaded in this run yet, so a keeper found here could only be left over
    // from the run before.
    EXPECT_FALSE(TimeManagement::instance()) << "a restart starts with none recorded";
}

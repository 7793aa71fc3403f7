/*
 * Checks a clock that holds an instant as UTC microseconds since 1970 together with a zone offset
 * in minutes. The tests cover ISO text, moving the clock by seconds, calendar arithmetic and
 * conversion to 100-nanosecond ticks. They build clocks from fixed instants or parsed text, so
 * results do not depend on the machine, except in the last test, which reads the system clock.
 * Dates run from year 1 to year 9999, and the cases gather around leap days, instants before 1970
 * and fractions of a microsecond.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace engine {

// Readable failure messages; gtest finds this by argument-dependent lookup.
static void PrintTo(const CivilTime& c, std::ostream* out) {
    *out << c.year << '-' << c.month << '-' << c.day << ' ' << c.hour << ':' << c.minute << ':'
         << c.second << '.' << c.microsecond;
}

namespace {

// Units are in microseconds to match utcMicros. An hour is 3.6 billion of them, which is already
// too large for 32 bits.
constexpr int64_t second = 1'000'000;
constexpr int64_t hour = 3600 * second;

// 2026-12-23T07:00:00Z
constexpr int64_t morningUtc = 1'798'009'200'000'000;

TEST(WallClock, ParsesIsoTimesWithTheirZones) {
    struct Case {
        const char* text;
        int64_t utcMicros;
        int offsetMinutes;
        const char* formatted;
    };
    // The text gives local time, so the offset is subtracted to reach UTC: 09:00 at +02:00 is
    // 07:00, and 09:00 at -05:30 is 14:30. Printing uses one form: Z and -00:00 become +00:00, and
    // a fraction is padded to six digits or left out when zero. Digits past the sixth are cut, not
    // rounded, so .1234567 becomes .123456.
    const Case cases[] = {
        {"2026-12-23T09:00:00+02:00", morningUtc, 120, "2026-12-23T09:00:00+02:00"},
        {"2026-12-23T07:00:00Z", morningUtc, 0, "2026-12-23T07:00:00+00:00"},
        {"2026-12-23T09:00:00-05:30", 1'798'036'200'000'000, -330, "2026-12-23T09:00:00-05:30"},
        {"2026-12-23T09:00:00.5+02:00", morningUtc + 500'000, 120,
         "2026-12-23T09:00:00.500000+02:00"},
        {"2026-12-23T07:00:00.1234567Z", morningUtc + 123'456, 0,
         "2026-12-23T07:00:00.123456+00:00"},
        {"2026-12-23T07:00:00.000001Z", morningUtc + 1, 0, "2026-12-23T07:00:00.000001+00:00"},
        {"2024-02-29T23:59:59+00:00", 1'709'251'199'000'000, 0, "2024-02-29T23:59:59+00:00"},
        {"2026-01-01T01:00:00+02:00", 1'767'222'000'000'000, 120, "2026-01-01T01:00:00+02:00"},
        {"2000-02-29T12:00:00+14:00", 951'775'200'000'000, 840, "2000-02-29T12:00:00+14:00"},
        {"1970-01-01T00:00:00-00:00", 0, 0, "1970-01-01T00:00:00+00:00"},
        {"1969-12-31T23:59:59.999999Z", -1, 0, "1969-12-31T23:59:59.999999+00:00"},
        {"0001-01-01T00:00:00Z", -62'135'596'800'000'000, 0, "0001-01-01T00:00:00+00:00"},
    };
    for (const Case& c : cases) {
        const std::optional<WallClock> clock = WallClock::parseIso(c.text);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(clock.has_value()) << c.text;
        EXPECT_EQ(clock->utcMicros(), c.utcMicros) << c.text;
        EXPECT_EQ(clock->tzOffsetMinutes(), c.offsetMinutes) << c.text;
        EXPECT_EQ(clock->formatIso(), c.formatted) << c.text;
        // What we print reads back as the same instant and zone.
        const std::optional<WallClock> again = WallClock::parseIso(clock->formatIso());
        ASSERT_TRUE(again.has_value()) << c.formatted;
        EXPECT_EQ(again->utcMicros(), c.utcMicros) << c.formatted;
    }
}

TEST(WallClock, RejectsMalformedIsoTimes) {
    // The whole text must match, and failure is reported as an empty optional. Fields out of range
    // are refused rather than carried over, so April 31 does not turn into May 1, and a second of
    // 60 is refused even though leap seconds are written that way.
    const char* cases[] = {
        "",
        "2026-12-23",
        "2026-12-23T09:00:00",        // no zone
        "2026-12-23T09:00:00+02:00x", // trailing junk
        "2026-12-23T09:00:00Z ",      // trailing space
        " 2026-12-23T09:00:00Z",      // leading space
        "2026-12-23T09:00:00ZZ",
        "2026-13-01T00:00:00Z", // month
        "2026-00-01T00:00:00Z",
        "2026-12-00T00:00:00Z", // day
        "2026-12-32T00:00:00Z",
        "2026-04-31T00:00:00Z",
        "2026-02-29T00:00:00Z",      // not a leap year
        "2100-02-29T00:00:00Z",      // century, not a leap year
        "2026-12-23T24:00:00Z",      // hour
        "2026-12-23T09:60:00Z",      // minute
        "2026-12-23T09:00:60Z",      // second
        "2026-12-23T09:00:00+24:00", // offset hours
        "2026-12-23T09:00:00+02:60", // offset minutes
        "2026-12-23T09:00:00+0200",  // basic offset mixed with extended time
        "2026-12-23T09:00:00+02",
        "2026-12-23T09:00:00.Z", // point without digits
        "2026-12-23T09:00:00.5x+02:00",
        "2026-12-23 09:00:00Z",
        "2026-12-23t09:00:00Z",
        "2026-12-23T9:00:00Z",
        "26-12-23T09:00:00Z",
        "2026/12/23T09:00:00Z",
        "2026-1a-23T09:00:00Z",
        "-2026-12-23T09:00:00Z",
        "0000-01-01T00:00:00Z", // before the first tick
    };
    for (const char* text : cases) {
        EXPECT_FALSE(WallClock::parseIso(text).has_value()) << '"' << text << '"';
    }
}

TEST(WallClock, LocalTimeIsUtcPlusTheOffset) {
    const WallClock clock = WallClock::fixed(morningUtc, -330);
    EXPECT_EQ(clock.utcMicros(), morningUtc);
    EXPECT_EQ(clock.tzOffsetMinutes(), -330);
    // The offset is in minutes, so it is scaled by 60 and then to microseconds. At -330 the local
    // clock is five and a half hours behind, which turns 07:00 into 01:30 on the same day.
    EXPECT_EQ(clock.localMicros(), morningUtc - 330 * 60 * second);
    EXPECT_EQ(clock.utcCivil(), (CivilTime{2026, 12, 23, 7, 0, 0, 0}));
    EXPECT_EQ(clock.localCivil(), (CivilTime{2026, 12, 23, 1, 30, 0, 0}));
}

TEST(WallClock, ShiftMovesTheClockAndKeepsTheZone) {
    WallClock clock = *WallClock::parseIso("2026-12-23T09:00:00+02:00");
    // Shifts are in seconds and may be negative or fractional. Adding 25 hours moves 09:00 on the
    // 23rd to 10:00 on the 24th, with the offset unchanged.
    clock.shift(25 * 3600.0);
    EXPECT_EQ(clock.formatIso(), "2026-12-24T10:00:00+02:00");
    clock.shift(-30 * 60.0);
    EXPECT_EQ(clock.formatIso(), "2026-12-24T09:30:00+02:00");
    clock.shift(0.25);
    EXPECT_EQ(clock.formatIso(), "2026-12-24T09:30:00.250000+02:00");
    clock.shift(-10 * 24 * 3600.0);
    EXPECT_EQ(clock.formatIso(), "2026-12-14T09:30:00.250000+02:00");
    EXPECT_EQ(clock.tzOffsetMinutes(), 120);
}

TEST(WallClock, ShiftStopsAtTheEndsOfTheCalendar) {
    WallClock clock = WallClock::fixed(morningUtc, 0);
    // This many seconds is 1e24 microseconds, far beyond the 9.2e18 or so that an int64_t can
    // hold. The limit must apply before the conversion to an integer, and the clock then stops at
    // the last microsecond of year 9999.
    clock.shift(1e18);
    EXPECT_EQ(clock.utcCivil(), (CivilTime{9999, 12, 31, 23, 59, 59, 999'999}));
    clock.shift(-1e18);
    EXPECT_EQ(clock.utcCivil(), (CivilTime{1, 1, 1, 0, 0, 0, 0}));
    // The clock is at the lower end here, so a positive infinity treated like the large finite
    // shift would send it to year 9999.
    clock.shift(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.utcCivil(), (CivilTime{1, 1, 1, 0, 0, 0, 0})); // infinity is ignored
}

TEST(WallClock, AdvanceCarriesFractionsOfAMicrosecond) {
    // A second's worth of frames at each rate is exactly one second on the clock.
    for (int rate : {60, 144, 30, 7, 3}) {
        WallClock clock = WallClock::fixed(morningUtc, 0);
        for (int frame = 0; frame < rate; ++frame) {
            // At 60 frames a second a step is 16666.67 microseconds. Dropping the fraction each
            // time would add up to 999960, 40 short of a second, so the remainder has to be
            // carried to the next step.
            clock.advance(1.0 / rate);
        }
        EXPECT_EQ(clock.utcMicros(), morningUtc + second) << rate << " frames a second";
    }

    WallClock clock = WallClock::fixed(morningUtc, 120);
    clock.advance(1.0);

    // These 3600 frames make 60 seconds, and the single step before them makes it 61.
    for (int frame = 0; frame < 60 * 60; ++frame) {
        clock.advance(1.0 / 60.0);
    }
    EXPECT_EQ(clock.utcMicros(), morningUtc + 61 * second);

    for (int step = 0; step < 1000; ++step) {
        clock.advance(0.25e-6); // each step alone is under a microsecond
    }
    // A thousand steps of 0.25 microseconds make 250. Rounding each step by itself would leave the
    // clock standing still.
    EXPECT_EQ(clock.utcMicros(), morningUtc + 61 * second + 250);
}

TEST(WallClock, SetReplacesTheInstantZoneAndAnyCarriedFraction) {
    WallClock clock = WallClock::fixed(0, 0);
    clock.advance(0.9e-6);
    // Must also clear the carried 0.9. If it survived, the next 0.5 would bring the total to 1.4
    // and push the clock on by one microsecond.
    clock.set(morningUtc, 60);
    clock.advance(0.5e-6);
    EXPECT_EQ(clock.utcMicros(), morningUtc); // the earlier 0.9 us is gone
    EXPECT_EQ(clock.formatIso(), "2026-12-23T08:00:00+01:00");
}

TEST(WallClock, CivilTimeCrossesDayMonthYearAndLeapDayBoundaries) {
    struct Case {
        const char* text; // a UTC instant
        int64_t deltaMicros;
        CivilTime expected;
    };
    // Years divisible by 100 are leap years only when also divisible by 400, so 2000 has a
    // February 29 while 1900 and 2100 do not. The case one microsecond before 1970 gives a
    // negative count, where division must round down: rounding toward zero would land on the wrong
    // day.
    const Case cases[] = {
        {"2026-12-23T23:59:59.999999Z", 1, {2026, 12, 24, 0, 0, 0, 0}},
        {"2026-01-31T23:59:59Z", second, {2026, 2, 1, 0, 0, 0, 0}},
        {"2026-04-30T12:00:00Z", 12 * hour, {2026, 5, 1, 0, 0, 0, 0}},
        {"2026-12-31T23:00:00Z", hour, {2027, 1, 1, 0, 0, 0, 0}},
        {"2024-02-28T12:00:00Z", 24 * hour, {2024, 2, 29, 12, 0, 0, 0}},
        {"2024-02-29T23:59:59Z", second, {2024, 3, 1, 0, 0, 0, 0}},
        {"2026-02-28T23:59:59Z", second, {2026, 3, 1, 0, 0, 0, 0}},
        {"2100-02-28T23:59:59Z", second, {2100, 3, 1, 0, 0, 0, 0}},
        {"2000-02-28T23:59:59Z", second, {2000, 2, 29, 0, 0, 0, 0}},
        {"1970-01-01T00:00:00Z", -1, {1969, 12, 31, 23, 59, 59, 999'999}},
        {"1900-03-01T00:00:00Z", -second, {1900, 2, 28, 23, 59, 59, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<WallClock> start = WallClock::parseIso(c.text);
        ASSERT_TRUE(start.has_value()) << c.text;
        // The move is done on integer microseconds rather than with shift, so only the calendar
        // conversion is under test.
        const WallClock moved = WallClock::fixed(start->utcMicros() + c.deltaMicros, 0);
        EXPECT_EQ(moved.utcCivil(), c.expected) << c.text;
    }
}

TEST(WallClock, LocalCivilTimeCanBeOnAnotherDayThanUtc) {
    // 23:30 UTC on the last day of February in a leap year.
    const int64_t lateUtc = WallClock::parseIso("2024-02-29T23:30:00Z")->utcMicros();
    // Two hours past 23:30 is 01:30 the next day, which is March 1 because February 29 is the last
    // day of that month.
    EXPECT_EQ(WallClock::fixed(lateUtc, 120).localCivil(), (CivilTime{2024, 3, 1, 1, 30, 0, 0}));
    // An offset of -23:29 leaves 00:01, one minute short of falling back into the previous day.
    EXPECT_EQ(WallClock::fixed(lateUtc, -(23 * 60 + 29)).localCivil(),
              (CivilTime{2024, 2, 29, 0, 1, 0, 0}));
    const int64_t earlyUtc = WallClock::parseIso("2026-01-01T00:15:00Z")->utcMicros();
    // Going back an hour from 00:15 on January 1 changes the day, month and year together.
    EXPECT_EQ(WallClock::fixed(earlyUtc, -60).localCivil(),
              (CivilTime{2025, 12, 31, 23, 15, 0, 0}));
    EXPECT_EQ(WallClock::fixed(earlyUtc, -60).formatIso(), "2025-12-31T23:15:00-01:00");
}

TEST(WallClock, DayCountsStepThroughEveryCalendarDateInOrder) {
    // Day 0 is 1970-01-01, so year 1 starts at a negative number, -719162, and the loop crosses
    // zero on its way to year 9999.
    const int64_t first = WallClock::daysFromCivil(1, 1, 1);
    const int64_t last = WallClock::daysFromCivil(9999, 12, 31);
    EXPECT_EQ(WallClock::daysFromCivil(1970, 1, 1), 0);
    // This date is stepped by hand rather than derived from the day number. A round trip alone
    // would miss two conversions that are wrong in matching ways.
    CivilTime expected{1, 1, 1, 0, 0, 0, 0};
    for (int64_t days = first; days <= last; ++days) {
        const CivilTime civil = WallClock::civilFromDays(days);
        // Plain checks: three million assertion objects would dominate the run.
        if (civil != expected ||
            WallClock::daysFromCivil(civil.year, civil.month, civil.day) != days) {
            // FAIL returns from the test, so only the first bad day is reported.
            FAIL() << "day " << days << " reads as " << civil.year << '-' << civil.month << '-'
                   << civil.day;
        }
        // Past the end of the month the day restarts at 1 and the month moves on, and after
        // December the year does. From 2024-02-29 the day becomes 30, which exceeds 29, so the
        // next date is March 1.
        if (++expected.day > WallClock::daysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
}

// A microsecond is ten ticks, and the tick count starts at 0001-01-01, so the Unix epoch sits at a
// large positive count and year 1 at zero.
TEST(WallClock, TicksCountHundredNanosecondsFromYearOne) {
    EXPECT_EQ(WallClock::ticksFromUnixMicros(0), 621'355'968'000'000'000);
    EXPECT_EQ(WallClock::unixMicrosFromTicks(621'355'968'000'000'000), 0);
    EXPECT_EQ(
        WallClock::ticksFromUnixMicros(WallClock::parseIso("0001-01-01T00:00:00Z")->utcMicros()),
        0);
    EXPECT_EQ(WallClock::ticksFromUnixMicros(morningUtc), 639'336'060'000'000'000);

    // The last instant is the final microsecond of year 9999, the largest the calendar allows, and
    // its tick count still fits in an int64_t.
    const int64_t instants[] = {
        0, 1, -1, morningUtc, morningUtc + 123'457, 253'402'300'799'999'999};
    for (int64_t micros : instants) {
        EXPECT_EQ(WallClock::unixMicrosFromTicks(WallClock::ticksFromUnixMicros(micros)), micros);
    }
    // Ticks finer than a microsecond round down, before the epoch as after it.
    EXPECT_EQ(WallClock::unixMicrosFromTicks(621'355'968'000'000'009), 0);
    // One tick before the epoch is -0.1 microseconds, which rounds down to -1. Plain integer
    // division would cut it to 0.
    EXPECT_EQ(WallClock::unixMicrosFromTicks(621'355'967'999'999'999), -1);
}

TEST(WallClock, SystemClockReadsAPlausibleInstantAndZone) {
    const WallClock clock = WallClock::system();
    // The real time cannot be pinned, so only loose bounds are checked. A machine whose clock is
    // set before 2024 fails here.
    EXPECT_GT(clock.utcMicros(), WallClock::parseIso("2024-01-01T00:00:00Z")->utcMicros());
    EXPECT_GE(clock.tzOffsetMinutes(), -14 * 60);
    EXPECT_LE(clock.tzOffsetMinutes(), 14 * 60);
}

} // namespace
} // namespace engine

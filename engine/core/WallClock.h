#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A calendar date and time of day (proleptic Gregorian), no zone attached.
struct CivilTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// The device's wall clock: a UTC instant and a fixed time-zone offset. It is a value the
// runtime owns and injects, so tests and scenarios can set and move it; game and real time
// are separate clocks and never follow it.
class WallClock {
  public:
    using CivilTime = engine::CivilTime;

    static constexpr int64_t microsPerSecond = 1'000'000;
    static constexpr int64_t microsPerDay = 86'400 * microsPerSecond;
    // .NET DateTime ticks (100 ns since 0001-01-01T00:00:00) at 1970-01-01T00:00:00.
    static constexpr int64_t unixEpochTicks = 621'355'968'000'000'000;

    WallClock() = default; // 1970-01-01T00:00:00+00:00

    static WallClock fixed(int64_t utcMicros, int tzOffsetMinutes);
    // Reads the real clock and the local zone's current offset once; it does not follow them.
    static WallClock system();
    // "2026-12-23T09:00:00+02:00", "...Z", "...-05:30", optional ".fraction" after the seconds.
    static std::optional<WallClock> parseIso(std::string_view text);

    void set(int64_t utcMicros, int tzOffsetMinutes);
    // Moves the clock by a jump (a scenario's "clock +25h").
    void shift(double seconds);
    // Runs the clock on by a frame's real delta; sub-microsecond remainders carry over.
    void advance(double realSeconds);

    int64_t utcMicros() const { return utcMicros_; }
    int tzOffsetMinutes() const { return tzOffsetMinutes_; }
    int64_t localMicros() const { return utcMicros_ + offsetMicros(); }

    CivilTime localCivil() const { return civilFromMicros(localMicros()); }
    CivilTime utcCivil() const { return civilFromMicros(utcMicros_); }
    // Local time with its offset; fractional seconds only when there are any.
    std::string formatIso() const;

    static int64_t ticksFromUnixMicros(int64_t unixMicros);
    static int64_t unixMicrosFromTicks(int64_t ticks);

    // Days since 1970-01-01 and back (Howard Hinnant's civil-calendar algorithms).
    static int64_t daysFromCivil(int year, int month, int day);
    static CivilTime civilFromDays(int64_t days);
    static CivilTime civilFromMicros(int64_t micros);
    static int64_t microsFromCivil(const CivilTime& civil);
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

  private:
    WallClock(int64_t utcMicros, int tzOffsetMinutes);

    int64_t offsetMicros() const { return int64_t{tzOffsetMinutes_} * 60 * microsPerSecond; }
    void moveMicros(double micros);

    int64_t utcMicros_ = 0;
    int tzOffsetMinutes_ = 0;
    double pendingMicros_ = 0.0; // fraction of a microsecond not yet applied, in [0, 1)
};

} // namespace engine

/*
 * Keeps an instant as UTC microseconds since 1970 plus a zone offset in minutes, and converts it
 * to calendar fields, ISO text and ticks. Text comes in through reader helpers that check the
 * fields before microsFromCivil joins them into one number. Both relative moves end in moveMicros,
 * which holds the remainder and the year limits. Local readings add the offset first and then
 * share the UTC arithmetic, whose divisions round down so that instants before 1970 land on the
 * right day.
 */
#include "engine/core/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace engine {

namespace {

// Rounds down where plain division rounds towards zero: floorDiv(-1, 10) is -1, not 0.
constexpr int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// For a positive b the result lies in [0, b), even for negative a: floorMod(-1, 10) is 9.
constexpr int64_t floorMod(int64_t a, int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Moves stop at the ends of the four-digit years, so ticks stay positive and no sum overflows.
constexpr int64_t earliestMicros = -62'135'596'800'000'000; // 0001-01-01T00:00:00Z
constexpr int64_t latestMicros = 253'402'300'799'999'999;   // 9999-12-31T23:59:59.999999Z

// Reads ISO text left to right; every step fails rather than guessing.
class IsoReader {
  public:
    explicit IsoReader(std::string_view text) : text_(text) {}

    bool number(int width, int& out) {
        // pos_ never passes the end, so this unsigned subtraction cannot wrap.
        if (text_.size() - pos_ < static_cast<std::size_t>(width)) {
            return false;
        }
        int value = 0;
        for (int i = 0; i < width; ++i) {
            const char c = text_[pos_ + static_cast<std::size_t>(i)];
            if (c < '0' || c > '9') {
                return false;
            }
            value = value * 10 + (c - '0');
        }
        // Position and result change only once all the digits have passed, so a failed read leaves
        // both as they were.
        pos_ += static_cast<std::size_t>(width);
        out = value;
        return true;
    }

    bool literal(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Digits after the decimal point; beyond microseconds they are read and dropped.
    bool fraction(int& micros) {
        micros = 0;
        // The first digit counts hundred thousands, so ".5" gives 500,000. After six digits the
        // scale is 0 and further digits add nothing.
        int scale = 100'000;
        std::size_t count = 0;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            micros += (text_[pos_] - '0') * scale;
            scale /= 10;
            ++pos_;
            ++count;
        }
        return count > 0;
    }

    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    bool atEnd() const { return pos_ == text_.size(); }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool readCivil(IsoReader& in, CivilTime& civil) {
    if (!(in.number(4, civil.year) && in.literal('-') && in.number(2, civil.month) &&
          in.literal('-') && in.number(2, civil.day) && in.literal('T') &&
          in.number(2, civil.hour) && in.literal(':') && in.number(2, civil.minute) &&
          in.literal(':') && in.number(2, civil.second))) {
        return false;
    }
    // Having no point is fine and leaves the microseconds alone, but a point without digits fails.
    if (in.literal('.') && !in.fraction(civil.microsecond)) {
        return false;
    }
    // The time fields need no lower bound because number() accepts digits only, never a sign. A
    // leap second written as 60 is refused.
    return civil.year >= 1 && civil.month >= 1 && civil.month <= 12 && civil.day >= 1 &&
           civil.day <= WallClock::daysInMonth(civil.year, civil.month) && civil.hour <= 23 &&
           civil.minute <= 59 && civil.second <= 59;
}

bool readOffset(IsoReader& in, int& offsetMinutes) {
    if (in.literal('Z')) {
        offsetMinutes = 0;
        return true;
    }
    // The sign is kept here because literal() moves past it.
    const char sign = in.peek();
    if (!(in.literal('+') || in.literal('-'))) {
        return false;
    }
    int hours = 0;
    int minutes = 0;
    if (!(in.number(2, hours) && in.literal(':') && in.number(2, minutes)) || hours > 23 ||
        minutes > 59) {
        return false;
    }
    // The sign covers the minutes too: "-05:30" gives -(5 * 60 + 30) = -330.
    offsetMinutes = (sign == '-' ? -1 : 1) * (hours * 60 + minutes);
    return true;
}

// The width counts digits only, and the minus sign comes on top. A value longer than the width is
// written whole.
void appendPadded(std::string& out, int value, int width) {
    const std::string digits = std::to_string(std::abs(value));
    if (value < 0) {
        out += '-';
    }
    out.append(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0');
    out += digits;
}

} // namespace

WallClock::WallClock(int64_t utcMicros, int tzOffsetMinutes)
    : utcMicros_(utcMicros), tzOffsetMinutes_(tzOffsetMinutes) {}

WallClock WallClock::fixed(int64_t utcMicros, int tzOffsetMinutes) {
    return WallClock(utcMicros, tzOffsetMinutes);
}

WallClock WallClock::system() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    const auto seconds = static_cast<std::time_t>(floorDiv(micros, microsPerSecond));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return WallClock(micros, 0);
    }
    // The zone's offset is how far its civil reading is from the same instant read as UTC.
    const CivilTime localCivil{local.tm_year + 1900,
                               local.tm_mon + 1,
                               local.tm_mday,
                               local.tm_hour,
                               local.tm_min,
                               local.tm_sec,
                               0};
    // The local reading was built with zero microseconds, so this division is exact.
    const int64_t offsetSeconds =
        microsFromCivil(localCivil) / microsPerSecond - static_cast<int64_t>(seconds);
    // Adding 30 before rounding down picks the nearest minute: an offset of 1,172 s becomes 20
    // minutes.
    return WallClock(micros, static_cast<int>(floorDiv(offsetSeconds + 30, 60)));
}

std::optional<WallClock> WallClock::parseIso(std::string_view text) {
    IsoReader in(text);
    CivilTime civil;
    int offsetMinutes = 0;
    if (!readCivil(in, civil) || !readOffset(in, offsetMinutes) || !in.atEnd()) {
        return std::nullopt;
    }
    // Local time is UTC plus the offset, so the offset comes off: 09:00 at +02:00 is 07:00 UTC.
    const int64_t utc = microsFromCivil(civil) - int64_t{offsetMinutes} * 60 * microsPerSecond;
    return WallClock(utc, offsetMinutes);
}

void WallClock::set(int64_t utcMicros, int tzOffsetMinutes) {
    utcMicros_ = utcMicros;
    tzOffsetMinutes_ = tzOffsetMinutes;
    // The remainder belonged to the old instant and must not leak into the new one.
    pendingMicros_ = 0.0;
}

void WallClock::shift(double seconds) {
    moveMicros(seconds * 1e6);
}

void WallClock::advance(double realSeconds) {
    moveMicros(realSeconds * 1e6);
}

// Frame deltas like 1/60 s are not whole microseconds; carrying the remainder keeps an hour
// of frames an hour on the clock instead of drifting by the rounding.
void WallClock::moveMicros(double micros) {
    // NaN or infinity would spoil the remainder for good and has no integer value to convert to.
    if (!std::isfinite(micros)) {
        return;
    }
    const double total = pendingMicros_ + micros;
    // A remainder a hair under the next microsecond is that microsecond: sixty 1/60 s frames
    // must make exactly one second, not one microsecond less.
    constexpr double roundingSlack = 1e-6;
    // Rounding down keeps the remainder non-negative when moving back: -0.25 gives a whole of -1
    // and leaves 0.75 pending.
    const double whole = std::floor(total + roundingSlack);
    // The limits are taken as distances from the current instant, so the move is checked before it
    // is converted to an integer.
    const auto lo = static_cast<double>(earliestMicros - utcMicros_);
    const auto hi = static_cast<double>(latestMicros - utcMicros_);
    if (whole < lo || whole > hi) {
        // A clock already set beyond a limit stays where it is if the move leaves it beyond,
        // rather than jumping to that limit.
        utcMicros_ =
            whole < lo ? std::min(utcMicros_, earliestMicros) : std::max(utcMicros_, latestMicros);
        pendingMicros_ = 0.0;
        return;
    }
    utcMicros_ += static_cast<int64_t>(whole);
    // The slack can lift whole just above total, and the clamp keeps that from leaving a negative
    // remainder.
    pendingMicros_ = std::max(0.0, total - whole);
}

std::string WallClock::formatIso() const {
    const CivilTime c = localCivil();
    std::string out;
    appendPadded(out, c.year, 4);
    out += '-';
    appendPadded(out, c.month, 2);
    out += '-';
    appendPadded(out, c.day, 2);
    out += 'T';
    appendPadded(out, c.hour, 2);
    out += ':';
    appendPadded(out, c.minute, 2);
    out += ':';
    appendPadded(out, c.second, 2);
    if (c.microsecond != 0) {
        out += '.';
        appendPadded(out, c.microsecond, 6);
    }
    // The sign is written apart from the hours, which are 0 for an offset of -30 and would lose
    // it; this way it reads "-00:30".
    out += tzOffsetMinutes_ < 0 ? '-' : '+';
    appendPadded(out, std::abs(tzOffsetMinutes_) / 60, 2);
    out += ':';
    appendPadded(out, std::abs(tzOffsetMinutes_) % 60, 2);
    return out;
}

int64_t WallClock::ticksFromUnixMicros(int64_t unixMicros) {
    return unixMicros * 10 + unixEpochTicks;
}

int64_t WallClock::unixMicrosFromTicks(int64_t ticks) {
    // Ticks that do not fill a microsecond are dropped downwards, also before 1970.
    return floorDiv(ticks - unixEpochTicks, 10);
}

int64_t WallClock::daysFromCivil(int year, int month, int day) {
    // Years start in March so the leap day falls at the end of the counted year.
    const int64_t y = int64_t{year} - (month <= 2 ? 1 : 0);
    const int64_t era = floorDiv(y, 400);
    const int64_t yearOfEra = y - era * 400;
    // The fraction gives the days before a month counted from March: April is 1, and (153 + 2) / 5
    // = 31, the length of March.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146,097 days. The last number moves day 0 from 0000-03-01 to
    // 1970-01-01, for which era 4 and day 135,080 sum to exactly 719,468.
    return era * 146'097 + dayOfEra - 719'468;
}

CivilTime WallClock::civilFromDays(int64_t days) {
    const int64_t z = days + 719'468;
    const int64_t era = floorDiv(z, 146'097);
    const int64_t dayOfEra = z - era * 146'097;
    // The corrections take out leap days before dividing by 365. The last one matters on the era's
    // final day, 146,096, which would otherwise count as year 400 instead of 399.
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula of daysFromCivil: day 31 gives 157 / 153 = 1, April, and the line
    // below then makes it the 1st.
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    CivilTime civil;
    civil.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    civil.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    civil.year = static_cast<int>(yearOfEra + era * 400 + (civil.month <= 2 ? 1 : 0));
    return civil;
}

CivilTime WallClock::civilFromMicros(int64_t micros) {
    CivilTime civil = civilFromDays(floorDiv(micros, microsPerDay));
    // One microsecond before 1970 is day -1 with the last microsecond of that day, not a negative
    // time.
    const int64_t ofDay = floorMod(micros, microsPerDay);
    const int64_t secondOfDay = ofDay / microsPerSecond;
    civil.hour = static_cast<int>(secondOfDay / 3600);
    civil.minute = static_cast<int>(secondOfDay / 60 % 60);
    civil.second = static_cast<int>(secondOfDay % 60);
    civil.microsecond = static_cast<int>(ofDay % microsPerSecond);
    return civil;
}

// Takes the fields as UTC; a caller holding local fields must subtract the offset itself, as
// parseIso does.
int64_t WallClock::microsFromCivil(const CivilTime& civil) {
    const int64_t seconds = daysFromCivil(civil.year, civil.month, civil.day) * 86'400 +
                            int64_t{civil.hour} * 3600 + int64_t{civil.minute} * 60 + civil.second;
    return seconds * microsPerSecond + civil.microsecond;
}

bool WallClock::isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int WallClock::daysInMonth(int year, int month) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // An impossible month has 0 days, which also keeps the table index in range.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

} // namespace engine

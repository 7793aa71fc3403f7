#pragma once
// The stored moment of the last daily-bonus claim: the decimal text of a signed 64-bit date
// value, the moment in UTC as 100-ns ticks since 0001-01-01T00:00:00 with the top bit set to
// mark a local time (so the text is negative). A moment before 0001-01-01 UTC (a local time
// just after it in a zone ahead of UTC) is stored 2^62 higher, and read back from there.
//
// Reading accepts exactly that form; anything else (other text, a value without the local
// mark, a moment outside 0001-01-01..9999-12-31 local) reads as no moment. The wall clock's
// zone offset applies on both sides, so a moment written before a change of the offset reads
// back as the same instant after it.

#include "engine/core/WallClock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::lastclaim {

inline constexpr std::int64_t kTicksCeiling = std::int64_t(1) << 62;
inline constexpr std::int64_t kTicksMask = kTicksCeiling - 1;
inline constexpr std::int64_t kTicksPerDay = 864'000'000'000;
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999; // 9999-12-31T23:59:59.9999999

// The stored text for the clock's local now.
std::string encode(const engine::WallClock& clock);
// The stored value for a UTC instant (microseconds since 1970). Local now less the zone's
// offset is that instant, so the zone does not enter the value.
std::int64_t encodeValue(std::int64_t utcMicros);
// The UTC instant (microseconds since 1970) of a stored text, read in a zone of that offset;
// `why` says what was wrong when there is none.
std::optional<std::int64_t> decode(std::string_view text, int tzOffsetMinutes,
                                   std::string* why = nullptr);

} // namespace game::lastclaim

/*
 * Converts a claim's moment to decimal text and back. encode goes through encodeValue, and decode
 * undoes its steps in reverse after refusing text it could not have written.
 */
#include "game/presentation/LastClaimTime.h"

#include <charconv>

namespace game::lastclaim {

namespace {

constexpr std::int64_t kTicksPerMinute = 600'000'000;

// Built unsigned, which keeps the mark in bit 63 out of signed arithmetic.
std::uint64_t topBit() {
    return std::uint64_t(1) << 63;
}

std::optional<std::int64_t> fail(std::string* why, const char* text) {
    if (why)
        *why = text;
    return std::nullopt;
}

} // namespace

std::int64_t encodeValue(std::int64_t utcMicros) {
    std::int64_t ticks = engine::WallClock::ticksFromUnixMicros(utcMicros);
    // A tick count of -1 becomes 2^62 - 1, which leaves bit 63 free for the mark.
    if (ticks < 0)
        ticks += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | topBit());
}

std::string encode(const engine::WallClock& clock) {
    return std::to_string(encodeValue(clock.utcMicros()));
}

std::optional<std::int64_t> decode(std::string_view text, int tzOffsetMinutes, std::string* why) {
    if (text.empty())
        return fail(why, "empty");
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range)
        return fail(why, "out of the 64-bit range");
    // Comparing stop with end refuses trailing characters: "-5x" parses as -5 but stops early.
    if (error != std::errc() || stop != end)
        return fail(why, "not a decimal integer");
    if (value >= 0)
        return fail(why, "not marked as a local time");
    // The mask keeps the low 62 bits, so the mark is gone before the arithmetic.
    std::int64_t ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) &
                                                   static_cast<std::uint64_t>(kTicksMask));
    // The writer moved a moment before year 1 up by 2^62; such a moment lies within a day of it.
    if (ticks > kTicksCeiling - kTicksPerDay)
        ticks -= kTicksCeiling;
    // The zone matters just for this range check. Ticks of -1 at offset +60 give a local
    // 35,999,999,999 and pass; at offset 0 they fail.
    const std::int64_t local = ticks + std::int64_t{tzOffsetMinutes} * kTicksPerMinute;
    if (local < 0 || local > kMaxTicks)
        return fail(why, "outside the calendar");
    return engine::WallClock::unixMicrosFromTicks(ticks);
}

} // namespace game::lastclaim

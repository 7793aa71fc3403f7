#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t splitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

constexpr uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

} // namespace

void Random::seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = splitMix64(x);
    const uint64_t b = splitMix64(x);
    state_ = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
              static_cast<uint32_t>(b >> 32)};
    // xoshiro never leaves the all-zero state; splitmix64 practically never yields it.
    if (state_ == std::array<uint32_t, 4>{}) {
        state_[0] = 1;
    }
}

uint32_t Random::nextU32() {
    const uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

// 24 bits fill a float's mantissa exactly, so every step is representable and 1 is reachable.
float Random::value() {
    constexpr float steps = 16777215.0f; // 2^24 - 1
    return static_cast<float>(nextU32() >> 8) / steps;
}

float Random::range(float min, float max) {
    const float t = value();
    // Weighting the ends (not min + span * t) cannot overflow when the span exceeds FLT_MAX;
    // rounding can still land one ulp outside, and the ends are promised.
    const float result = min * (1.0f - t) + max * t;
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    const auto span =
        static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - static_cast<int64_t>(min));
    // Reject the low draws that would make the modulo favour small results.
    const uint32_t threshold = (0u - span) % span;
    uint32_t draw = nextU32();
    while (draw < threshold) {
        draw = nextU32();
    }
    return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

bool Random::chance(float p) {
    const uint32_t draw = nextU32();
    // NaN compares false, so a NaN probability never succeeds.
    return static_cast<double>(draw) < static_cast<double>(p) * 4294967296.0;
}

} // namespace engine

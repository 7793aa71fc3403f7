/*
 * Checks a seeded generator: equal seeds repeat, the raw draws are pinned, and the float, int and
 * chance helpers keep to their ranges and rough distribution. Fixed seeds make the statistical
 * checks give the same result on each run. Drawing changes the generator's state, so the order of
 * calls inside a test matters.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Takes the generator by reference, so the caller's state moves on and a second call continues the
// sequence.
std::vector<uint32_t> draws(Random& random, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(random.nextU32());
    }
    return out;
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(12345);
    Random b(12345);
    EXPECT_EQ(draws(a, 100), draws(b, 100));

    // Reseeding restarts the sequence, including after the float and int helpers.
    a.value();
    a.range(0, 10);
    a.seed(12345);
    Random fresh(12345);
    EXPECT_EQ(draws(a, 20), draws(fresh, 20));
}

TEST(Random, DifferentSeedsGiveDifferentSequences) {
    // Includes neighbouring seeds, whose sequences must still differ, and 1 << 32, which would
    // look like seed 0 if only the low 32 bits were used.
    const uint64_t seeds[] = {0, 1, 2, 42, 0xFFFFFFFFFFFFFFFFULL, 1ULL << 32};
    std::vector<std::vector<uint32_t>> sequences;
    for (uint64_t seed : seeds) {
        Random random(seed);
        sequences.push_back(draws(random, 8));
    }
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        for (std::size_t j = i + 1; j < sequences.size(); ++j) {
            EXPECT_NE(sequences[i], sequences[j]) << seeds[i] << " vs " << seeds[j];
        }
    }
}

// Recorded scenarios replay these exact draws; a change here changes every seeded run.
TEST(Random, SequenceIsPinnedToXoshiro128StarStarSeededBySplitMix64) {
    // Built without a seed, so the default sequence is pinned as well.
    Random zero;
    EXPECT_EQ(draws(zero, 5), (std::vector<uint32_t>{3737715805u, 2584255861u, 2876756834u,
                                                     3286328325u, 1553311962u}));
    Random fortyTwo(42);
    EXPECT_EQ(draws(fortyTwo, 5), (std::vector<uint32_t>{1776835114u, 4165204688u, 17111135u,
                                                         2317295270u, 2792088233u}));
}

TEST(Random, FloatRangesStayInsideBothEnds) {
    struct Case {
        float min;
        float max;
    };
    // Covers equal ends, reversed ends (treated as the same range) and very narrow ranges: near
    // 1e6 floats are 0.0625 apart, so the last case has just 17 possible results. From -FLT_MAX to
    // FLT_MAX the width overflows a float to infinity, so a plain min + t * (max - min) would
    // break.
    const Case cases[] = {{0.0f, 1.0f},       {-5.0f, 5.0f},      {3.0f, 3.0f},
                          {10.0f, -10.0f},    {0.1f, 0.1000001f}, {-FLT_MAX, FLT_MAX},
                          {1e6f, 1e6f + 1.0f}};
    Random random(7);
    for (const Case& c : cases) {
        const float lo = std::fmin(c.min, c.max);
        const float hi = std::fmax(c.min, c.max);
        // Each extreme starts at the opposite end, so a generator stuck at one end leaves the
        // other unreached and fails below.
        float seenLo = hi;
        float seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.range(c.min, c.max);
            ASSERT_TRUE(v >= lo && v <= hi) << v << " outside " << c.min << ".." << c.max;
            seenLo = std::fmin(seenLo, v);
            seenHi = std::fmax(seenHi, v);
        }
        // Draws spread over the range instead of sticking to one end.
        EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f) << c.min << ".." << c.max;
        // For -5 to 5 the highest of the 20000 draws must reach at least 4.9.
        EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f) << c.min << ".." << c.max;
    }
}

TEST(Random, ValueStaysInTheUnitInterval) {
    Random random(99);
    double sum = 0.0;
    constexpr int count = 100000;
    for (int i = 0; i < count; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    // The mean of 100000 uniform draws strays by about 0.001, so a tolerance of 0.01 is wide for a
    // sound generator yet catches a skewed one.
    EXPECT_NEAR(sum / count, 0.5, 0.01);
}

TEST(Random, IntRangesExcludeTheUpperEndAndReachEveryValue) {
    struct Case {
        int min;
        int maxExclusive;
    };
    const Case cases[] = {{0, 10}, {-3, 3}, {5, 6}, {-100, -97}, {0, 7}};
    Random random(3);
    for (const Case& c : cases) {
        // One bucket per possible value, indexed by distance from the minimum: for -3 to 3, a draw
        // of -3 lands in bucket 0 and 2 in bucket 5.
        std::vector<int> hits(static_cast<std::size_t>(c.maxExclusive - c.min), 0);
        for (int i = 0; i < 5000; ++i) {
            const int v = random.range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.maxExclusive);
            ++hits[static_cast<std::size_t>(v - c.min)];
        }
        for (std::size_t k = 0; k < hits.size(); ++k) {
            // Each bucket expects 5000 / n; a biased or stuck generator misses this widely.
            const double expected = 5000.0 / static_cast<double>(hits.size());
            // For 0 to 10 this asks for 500 hits in each bucket, give or take 100.
            EXPECT_NEAR(hits[k], expected, expected * 0.2) << c.min << ".." << c.maxExclusive;
        }
    }
}

TEST(Random, IntRangeCoversTheWholeIntSpanWithoutOverflow) {
    Random random(11);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which does not fit an int, so the subtraction has
        // to happen in an unsigned or wider type.
        const int v = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        sawNegative = sawNegative || v < 0;
        sawPositive = sawPositive || v > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

// Unlike the float version, the int version does not swap reversed ends: it hands back the first
// argument, so range(4, 3) is 4.
TEST(Random, IntRangeReturnsMinWhenEmptyOrReversed) {
    Random random(5);
    EXPECT_EQ(random.range(4, 4), 4);
    EXPECT_EQ(random.range(4, 3), 4);
    EXPECT_EQ(random.range(-2, -10), -2);
    EXPECT_EQ(random.range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, ChanceHonoursItsEndsAndRoughlyItsProbability) {
    Random random(17);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_FALSE(random.chance(0.0f));
        ASSERT_FALSE(random.chance(-1.0f));
        ASSERT_TRUE(random.chance(1.0f));
        ASSERT_TRUE(random.chance(2.0f));
        // NaN counts as no chance at all.
        ASSERT_FALSE(random.chance(NAN));
        hits += random.chance(0.25f) ? 1 : 0;
    }
    // The standard deviation is about 43 hits, so 200 leaves more than four of them on either
    // side.
    EXPECT_NEAR(hits, 2500, 200);
}

TEST(Random, ChanceUsesOneDrawWhateverTheProbability) {
    Random certain(8);
    Random never(8);
    // Both generators share a seed, so their next draws match only if a sure hit and a sure miss
    // used up the same amount of the sequence. Changing a probability therefore does not shift
    // later draws in a seeded run.
    certain.chance(1.0f);
    never.chance(0.0f);
    EXPECT_EQ(certain.nextU32(), never.nextU32());
}

} // namespace
} // namespace engine

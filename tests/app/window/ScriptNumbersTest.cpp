// A window script's waits, frame counts and click positions, read as `run` reads numbers.
#include "app/window/ScriptNumbers.h"

#include <gtest/gtest.h>

namespace app::window {
namespace {

// Feeds literal words to scriptWait, scriptFrames and scriptPoint and checks which are accepted,
// what value comes back and how a refusal is worded. Waits and frame counts share one table, so
// each word goes through both readers and is accepted by one of them at most. The click test reads
// one good pair first, then pairs in which a single bad coordinate has to refuse the whole point.
TEST(WindowScriptNumbers, WaitsAndFrameCountsAreReadAsRunReadsThem) {
    struct Case {
        const char* word;
        std::optional<double> wait;
        std::optional<int> frames;
    };
    const Case cases[] = {
        {"1.5s", 1.5, std::nullopt},
        {"300ms", 0.3, std::nullopt},
        {"0s", 0.0, std::nullopt},
        {"-5s", std::nullopt, std::nullopt},
        {"1e300s", std::nullopt, std::nullopt}, // would never end
        {"86401s", std::nullopt, std::nullopt},
        {"5", std::nullopt, 5},
        {"0", std::nullopt, 0},
        {"-1", std::nullopt, std::nullopt},
        {"2147483648", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        std::string error;
        const std::optional<double> wait = scriptWait(c.word, &error);
        ASSERT_EQ(wait.has_value(), c.wait.has_value());
        if (wait)
            EXPECT_DOUBLE_EQ(*wait, *c.wait);
        else
            EXPECT_EQ(error.rfind("wait needs a duration", 0), 0u) << error;
        // Comparing the optionals checks an absent count too: 5 is a count but no wait, 1.5s a
        // wait but no count, and 2147483648, one past the largest 32-bit int, is neither.
        EXPECT_EQ(scriptFrames(c.word, &error), c.frames);
    }
}

TEST(WindowScriptNumbers, AClickIsTwoPlainNumbersWithinReach) {
    std::string error;
    const std::optional<ScriptPoint> p = scriptPoint("120.5", "-4", &error);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 120.5f);
    EXPECT_FLOAT_EQ(p->y, -4.f);
    // 1e39 is above the largest float, about 3.4e38, and nan is no position.
    for (const auto& [x, y] : {std::pair{"1e39", "5"}, std::pair{"5", "nan"},
                               std::pair{"100001", "0"}, std::pair{"Play", "5"}}) {
        SCOPED_TRACE(std::string(x) + " " + y);
        EXPECT_FALSE(scriptPoint(x, y, &error));
        EXPECT_NE(error.find("got \"" + std::string(x) + " " + y + "\""), std::string::npos)
            << error;
    }
}

} // namespace
} // namespace app::window

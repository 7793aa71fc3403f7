/*
 * Exercises an in-memory log whose lines carry a level and a frame, can be searched from a movable
 * mark, can be echoed to a stream, and are trimmed from the oldest end once a capacity is passed.
 * Each test builds its own Log, so no history, mark or echo target carries over. The two trimming
 * tests at the end rely on how far the history may overshoot its capacity before old lines go.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace engine {
namespace {

std::vector<std::string> texts(const std::vector<LogLine>& lines) {
    std::vector<std::string> out;
    for (const LogLine& line : lines) {
        out.push_back(line.text);
    }
    return out;
}

TEST(Log, EachLevelIsRecordedWithTheCurrentFrame) {
    Log log;
    log.debug("d");
    log.setFrame(3);
    log.info("i");
    log.warning("w");
    log.setFrame(7);
    log.error("e");
    log.write(LogLevel::Info, "direct");

    const std::vector<LogLine>& lines = log.lines();
    ASSERT_EQ(lines.size(), 5u);
    const LogLevel levels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error,
                               LogLevel::Info};
    // Frame 0 applies until the first setFrame call. After that a frame sticks until it is
    // replaced, so "i" and "w" share 3 while "e" and "direct" share 7.
    const int frames[] = {0, 3, 3, 7, 7};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, levels[i]) << i;
        EXPECT_EQ(lines[i].frame, frames[i]) << i;
    }
    EXPECT_EQ(texts(lines), (std::vector<std::string>{"d", "i", "w", "e", "direct"}));
}

TEST(Log, QueriesSinceTheMarkIgnoreEarlierLinesButTheHistoryKeepsThem) {
    Log log;
    log.info("door opened");
    EXPECT_TRUE(log.containsSinceMark("opened"));

    log.clearMark();
    EXPECT_FALSE(log.containsSinceMark("opened"));
    EXPECT_TRUE(log.sinceMark().empty());

    log.warning("mission failed: time up");
    EXPECT_TRUE(log.containsSinceMark("failed"));
    EXPECT_TRUE(log.containsSinceMark("mission failed: time up"));
    EXPECT_FALSE(log.containsSinceMark("Failed")); // case matters
    EXPECT_FALSE(log.containsSinceMark("opened"));
    EXPECT_EQ(texts(log.sinceMark()), std::vector<std::string>{"mission failed: time up"});
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(Log, EchoesLinesAtOrAboveTheMinimumUntilTurnedOff) {
    Log log;
    std::ostringstream out;
    log.info("silent by default");
    log.setEcho(&out, LogLevel::Warning);
    log.debug("too low");
    log.info("also too low");
    log.warning("careful");
    log.error("broken");
    // A null stream turns the echo off, so the next error stays out of the output even though the
    // minimum is now the lowest level.
    log.setEcho(nullptr, LogLevel::Debug);
    log.error("after off");

    EXPECT_EQ(out.str(), "[warning] careful\n[error] broken\n");
    EXPECT_EQ(log.lines().size(), 6u); // echo filters the stream, never the history
}

TEST(Log, EchoNamesEveryLevel) {
    Log log;
    std::ostringstream out;
    log.setEcho(&out, LogLevel::Debug);
    log.debug("a");
    log.info("b");
    log.warning("c");
    log.error("d");
    EXPECT_EQ(out.str(), "[debug] a\n[info] b\n[warning] c\n[error] d\n");
}

TEST(Log, HistoryKeepsTheNewestLinesAndTheMarkFollowsThem) {
    constexpr std::size_t capacity = 16;
    Log log(capacity);
    for (int i = 0; i < 95; ++i) {
        log.info("line " + std::to_string(i));
        // The allowed overshoot is 16 / 8 = 2, so the history may reach 18 lines at any moment but
        // no more.
        ASSERT_LE(log.lines().size(), capacity + capacity / 8);
    }
    log.clearMark();
    for (int i = 95; i < 200; ++i) {
        log.info("line " + std::to_string(i));
        if (i < 100) {
            EXPECT_EQ(log.sinceMark().size(), static_cast<std::size_t>(i - 94));
        }
    }
    const std::vector<LogLine>& lines = log.lines();
    ASSERT_GE(lines.size(), capacity);
    ASSERT_LE(lines.size(), capacity + capacity / 8);
    const int first = 200 - static_cast<int>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, "line " + std::to_string(first + static_cast<int>(i)));
    }
    // The marked lines have all been dropped, so everything left is after the mark.
    EXPECT_EQ(log.sinceMark().size(), lines.size());
    EXPECT_FALSE(log.containsSinceMark("line 95"));
    EXPECT_TRUE(log.containsSinceMark("line 199"));
}

TEST(Log, TrimmingKeepsTheMarkOnTheSameLine) {
    // Capacity 8 allows 8 + 8 / 8 = 9 lines, so "new 0" still fits and "new 1" makes ten and
    // forces a trim. A mark held as a plain position would have to move down by the number of
    // lines dropped, or it would skip new lines.
    Log log(8);
    for (int i = 0; i < 8; ++i) {
        log.info("old " + std::to_string(i));
    }
    log.clearMark();
    log.info("new 0");
    log.info("new 1"); // pushes the history over its limit
    EXPECT_EQ(texts(log.sinceMark()), (std::vector<std::string>{"new 0", "new 1"}));
    EXPECT_FALSE(log.containsSinceMark("old"));
}

} // namespace
} // namespace engine

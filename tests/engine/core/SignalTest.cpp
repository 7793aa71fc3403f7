// The signal: connections end with their holder, also while the signal is emitting, and
// a connection outliving its signal (a run that ended) lets go quietly.
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace engine::test {
namespace {

TEST(Signal, AConnectionEndsWithItsHolder) {
    Signal<int> signal;
    std::vector<int> heard;
    {
        Connection held = signal.connect([&](int v) { heard.push_back(v); });
        signal.emit(1);
        EXPECT_EQ(signal.connections(), 1u);
    }
    signal.emit(2);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(signal.connections(), 0u);

    Connection moved = signal.connect([&](int v) { heard.push_back(v * 10); });
    Connection target = std::move(moved);
    EXPECT_FALSE(moved.connected());
    signal.emit(3);
    target = Connection();
    signal.emit(4);
    EXPECT_EQ(heard, (std::vector<int>{1, 30}));
}

TEST(Signal, AListenerMayEndOthersAndItselfWhileTheSignalEmits) {
    Signal<> signal;
    std::vector<const char*> heard;
    std::optional<Connection> first, second;
    first = signal.connect([&] {
        heard.push_back("first");
        second.reset(); // ends a later listener of this same emission: it is not called
        first.reset();  // and itself
    });
    second = signal.connect([&] { heard.push_back("second"); });
    signal.emit();
    signal.emit();
    EXPECT_EQ(heard, std::vector<const char*>{"first"});
    EXPECT_EQ(signal.connections(), 0u);
}

TEST(Signal, AConnectionOutlivingItsSignalLetsGoQuietly) {
    auto signal = std::make_unique<Signal<>>();
    Connection held = signal->connect([] {});
    signal.reset();
    EXPECT_TRUE(held.connected());
    held.reset();
    EXPECT_FALSE(held.connected());
}

TEST(Signal, DisconnectingAllEndsEveryConnectionAndLaterOnesAreHeard) {
    Signal<> signal;
    int heard = 0;
    Connection a = signal.connect([&heard] { ++heard; });
    Connection b = signal.connect([&heard] { ++heard; });
    signal.disconnectAll();
    signal.emit();
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(a.connected());
    EXPECT_FALSE(b.connected());
    EXPECT_EQ(signal.connections(), 0u);
    Connection c = signal.connect([&heard] { ++heard; });
    a.reset(); // an ended connection let go later leaves the new one alone
    signal.emit();
    EXPECT_EQ(heard, 1);
}

} // namespace
} // namespace engine::test

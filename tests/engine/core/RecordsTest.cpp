#include "engine/core/Records.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

CallRecord event(int n) {
    return {"analytics", "designEvent", {"Event_" + std::to_string(n)}, n};
}

std::string argOf(const CallRecord* r) {
    return r->args.empty() ? "" : r->args[0];
}

// An app left running: hours of analytics events and ad calls stay within the bound, and the
// newest are kept in order.
TEST(Records, ALongSessionKeepsOnlyTheNewestRecordsInOrder) {
    Records records;
    constexpr int kEvents = 40'000;
    for (int n = 0; n < kEvents; ++n) {
        records.add(event(n));
        ASSERT_LE(records.all().size(), Records::defaultCapacity + Records::defaultCapacity / 8);
    }
    const auto& kept = records.all();
    ASSERT_GE(kept.size(), Records::defaultCapacity);
    const int first = kEvents - static_cast<int>(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(kept[i].frame, first + static_cast<int>(i));
}

// What a check reads: the records since its clear, whole and in order, while older ones are
// dropped around them; the channel and name filters apply to those only.
TEST(Records, ChecksSeeExactlyTheRecordsSinceTheMarkAcrossTrims) {
    constexpr std::size_t kCapacity = 16;
    Records records(kCapacity);
    for (int n = 0; n < 50; ++n)
        records.add(event(n));
    records.clearMark();
    EXPECT_TRUE(records.since("analytics").empty());

    records.add({"ads", "interstitial", {"3"}, 50});
    for (int n = 51; n < 60; ++n)
        records.add(event(n)); // trims drop records from before the mark only
    records.add({"ads", "banner", {"1"}, 60});
    const auto ads = records.since("ads");
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(ads[0]->name, "interstitial");
    EXPECT_EQ(argOf(ads[1]), "1");
    EXPECT_EQ(records.since("ads", "banner").size(), 1u);
    const auto events = records.since("analytics", "designEvent");
    ASSERT_EQ(events.size(), 9u);
    EXPECT_EQ(argOf(events.front()), "Event_51");
    EXPECT_EQ(argOf(events.back()), "Event_59");

    // Past the bound since the mark, the newest are what a check sees.
    for (int n = 61; n < 100; ++n)
        records.add(event(n));
    const auto newest = records.since("analytics");
    ASSERT_GE(newest.size(), kCapacity);
    EXPECT_EQ(argOf(newest.back()), "Event_99");
    EXPECT_TRUE(records.since("ads").empty());
}

} // namespace
} // namespace engine

/*
 * Checks that design events sent through Analytics land in the fixture's records and log, and that
 * the query helpers read them back. The tests send events and then look at `records`, raw by
 * channel or through eventsSince and eventSince, which count only what came after the last
 * clearMark. The last test sends its event through the type registry instead of a direct call.
 */
#include "kits/analytics/Analytics.h"
#include "kits/analytics/AnalyticsRecords.h"
#include "tests/kits/support/KitFixture.h"

#include <string>
#include <vector>

namespace {

using kits::analytics::Analytics;
namespace analytics = kits::analytics;

using AnalyticsTest = kits::test::KitFixture;

TEST_F(AnalyticsTest, DesignEventsAreRecordedInOrderAndLogged) {
    Analytics::logDesignEvent("Level_Start_1");
    Analytics::logDesignEvent("Level_Complete_1");
    Analytics::logDesignEvent("Level_Start_1");

    const auto got = records.since("analytics");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0]->name, "designEvent");
    EXPECT_EQ(got[0]->args, (std::vector<std::string>{"Level_Start_1"}));
    EXPECT_EQ(analytics::eventsSince(records),
              (std::vector<std::string>{"Level_Start_1", "Level_Complete_1", "Level_Start_1"}));
    EXPECT_TRUE(logged("analytics: design event Level_Complete_1"));
}

TEST_F(AnalyticsTest, QueriesSeeOnlyEventsSinceTheLastClearAndWholeNames) {
    Analytics::logDesignEvent("User_MainMenu_PlayBtnClick");
    records.clearMark();
    Analytics::logDesignEvent("User_MainMenu_ExitBtnClick");
    // Records of other channels do not count as events.
    records.add({"ads", "designEvent", {"User_MainMenu_PlayBtnClick"}, 0});

    // This name was sent before the mark and added after it on the "ads" channel, so a false
    // answer needs both the mark and the channel to be respected.
    EXPECT_FALSE(analytics::eventSince(records, "User_MainMenu_PlayBtnClick"));
    EXPECT_TRUE(analytics::eventSince(records, "User_MainMenu_ExitBtnClick"));
    EXPECT_FALSE(analytics::eventSince(records, "User_MainMenu_Exit")) << "names match whole";
    EXPECT_EQ(analytics::eventsSince(records),
              (std::vector<std::string>{"User_MainMenu_ExitBtnClick"}));
}

TEST_F(AnalyticsTest, EventsCanBeSentByTypeName) {
    const engine::meta::TypeInfo* type = registry.find("Analytics");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->kind(), engine::meta::Kind::Plain);
    const engine::meta::OpInfo* op = type->op("logDesignEvent");
    ASSERT_NE(op, nullptr);
    const engine::meta::Value args[] = {"Pause"};
    // logDesignEvent is static, so there is no object to pass and null takes its place.
    EXPECT_TRUE(op->call(nullptr, args).ok);
    EXPECT_TRUE(analytics::eventSince(records, "Pause"));
}

} // namespace

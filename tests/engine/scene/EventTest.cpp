// A scene event's listeners from code ride on the engine's signal: each lasts as long as the
// connection its adder holds, and a copy of the event takes its bindings, not its listeners.
#include "engine/scene/Event.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

TEST(EventListeners, AListenerLastsAsLongAsItsConnectionAndStaysWithItsEvent) {
    Event click;
    int heard = 0;
    {
        Connection held = click.addListener([&heard] { ++heard; });
        EXPECT_EQ(click.size(), 1u);
        EXPECT_TRUE(click.invoke());
        const Event copy = click;
        EXPECT_EQ(copy.size(), 0u) << "the copy has the bindings only";
        EXPECT_TRUE(copy.invoke());
        EXPECT_EQ(heard, 1);
    }
    EXPECT_TRUE(click.invoke());
    EXPECT_EQ(heard, 1) << "its connection let go of it";
    EXPECT_EQ(click.size(), 0u);

    Connection again = click.addListener([&heard] { ++heard; });
    click.removeAllListeners();
    EXPECT_TRUE(click.invoke());
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(again.connected());
}

} // namespace
} // namespace engine::test

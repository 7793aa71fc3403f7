/*
 * Pins down how an SdkEvent behaves when its list of subscribers changes, between raises and in
 * the middle of one. Handlers append to a vector or bump counters captured by reference, so the
 * order and number of calls can be compared after a raise. The later tests change the list from
 * inside a handler, by unsubscribing, subscribing or raising again.
 */
#include "kits/ads/SdkEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kits::ads::EventToken;
using kits::ads::SdkEvent;

TEST(SdkEvent, RaisingCallsEverySubscriberInOrderAndNotTheUnsubscribed) {
    SdkEvent event;
    std::vector<std::string> calls;
    EventToken a = event.subscribe([&] { calls.push_back("a"); });
    EventToken b = event.subscribe([&] { calls.push_back("b"); });
    // The token is dropped here, yet "c" is still called below: losing a token does not
    // unsubscribe its handler.
    event.subscribe([&] { calls.push_back("c"); });
    EXPECT_NE(a, b);

    EXPECT_TRUE(event.unsubscribe(b));
    EXPECT_FALSE(event.unsubscribe(b)) << "a second unsubscribe is a no-op";
    EXPECT_FALSE(event.unsubscribe(EventToken{})) << "the empty token names nobody";
    event.raise();
    event.raise();

    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "a", "c"}));
    EXPECT_EQ(event.subscriberCount(), 2u);
}

TEST(SdkEvent, AHandlerMayUnsubscribeItselfAndOthersWhileTheEventIsRaised) {
    SdkEvent event;
    std::vector<std::string> calls;
    // Declared ahead of the handlers because the first one captures both by reference; it reads
    // them only when raised, by which time `later` has been assigned.
    EventToken self, later;
    self = event.subscribe([&] {
        calls.push_back("self");
        event.unsubscribe(self);
        event.unsubscribe(later);
    });
    event.subscribe([&] { calls.push_back("middle"); });
    later = event.subscribe([&] { calls.push_back("later"); });

    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "middle"}))
        << "a handler removed during the raise is not called by it";
    event.raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "middle", "middle"}));
    EXPECT_EQ(event.subscriberCount(), 1u);
}

TEST(SdkEvent, AHandlerSubscribedDuringARaiseIsFirstCalledByTheNextRaise) {
    SdkEvent event;
    int added = 0;
    int outer = 0;
    // Enough subscriptions from inside the raise to make the storage grow under the loop.
    event.subscribe([&] {
        ++outer;
        if (outer == 1)
            for (int i = 0; i < 64; ++i)
                event.subscribe([&] { ++added; });
    });
    event.raise();
    EXPECT_EQ(added, 0);
    event.raise();
    EXPECT_EQ(added, 64);
    EXPECT_EQ(outer, 2);
}

TEST(SdkEvent, ARaiseFromInsideAHandlerKeepsRemovalsSafe) {
    SdkEvent event;
    std::vector<std::string> calls;
    EventToken second;
    bool nested = false;
    event.subscribe([&] {
        calls.push_back("first");
        if (!nested) {
            nested = true;
            event.raise(); // inner raise removes `second` while the outer one still walks
        }
    });
    second = event.subscribe([&] {
        calls.push_back("second");
        event.unsubscribe(second);
    });
    event.raise();
    // The outer raise calls "first", whose nested raise calls "first" again and then "second",
    // which removes itself. Back in the outer walk "second" is gone, so there are three calls and
    // not four.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "second"}));
    EXPECT_EQ(event.subscriberCount(), 1u);
}

} // namespace

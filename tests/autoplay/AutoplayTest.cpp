#include "app/autoplay/Autoplay.h"
#include "app/GameApp.h"
#include "app/autoplay/Hands.h"
#include "app/scenario/Runner.h"

#include <gtest/gtest.h>

#include <sstream>

namespace app::autoplay {
namespace {

TEST(AutoplayObjective, ReadsTheNumberAnObjectiveAsksFor) {
    const struct {
        const char* text;
        int count;
    } cases[] = {
        {"Hold the station: take down at least ten attackers.", 10},
        {"The gang storms the yard: take down at least fifteen of them.", 15},
        {"Zombie mode: take down at least twenty zombies before they get you.", 20},
        {"Take down at least 25 of them.", 25},
        {"Twenty-four waves.", 24},
        {"Learn to ride: follow the instructions on screen.", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(objectiveCount(c.text), c.count) << c.text;
}

// The fingers touch only what is on screen: a control or a button that is not there is
// refused, as the page and the window refuse it.
TEST(AutoplayHands, TouchNothingThatIsNotOnScreen) {
    scenario::Runner runner;
    std::unique_ptr<GameApp> app = runner.newApp(engine::Prefs::inMemory());
    std::ostringstream out;
    scenario::Session session(*app, runner.commands(), out);
    Hands hands(session);
    hands.hold("Throttle", 1.f); // no car on screen at start-up
    hands.tap("Fire");
    EXPECT_TRUE(hands.frame());
    EXPECT_EQ(hands.taps("Fire"), 0);
    EXPECT_FALSE(hands.press("/Dialogs/Objective/Ok"));
    EXPECT_NE(hands.lastRefusal().find("press"), std::string::npos);
}

// Same level, same seed: the same play, shot for shot.
TEST(AutoplayRun, OneSeedPlaysOneWay) {
    AutoplayOptions o;
    o.chapter = 1;
    o.level = 2;
    o.seed = 3;
    std::ostringstream first, second, err;
    EXPECT_EQ(runAutoplay(o, first, err), 0) << first.str() << err.str();
    EXPECT_EQ(runAutoplay(o, second, err), 0) << second.str() << err.str();
    EXPECT_EQ(first.str(), second.str());
    EXPECT_NE(first.str().find("level complete"), std::string::npos) << first.str();
}

} // namespace
} // namespace app::autoplay

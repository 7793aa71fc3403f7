// `press` lands where a finger would: what is drawn on top at the button's place takes it. A
// dialog's backdrop or a loading overlay over a button refuses the press and names itself;
// decorations that take no touch, and groups that let touches through, do not.
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/app/scenario/SessionFixture.h"

namespace app::scenario::test {
namespace {

class PressCommandTest : public SessionFixture {
  protected:
    PressCommandTest() { EXPECT_TRUE(load("press_cover.json").ok); }
    bool shown(const std::string& path) {
        const engine::GameObject* o = engine().world().findByPath(path);
        return o && o->activeInHierarchy();
    }
};

TEST_F(PressCommandTest, AnUncoveredButtonIsPressed) {
    ASSERT_TRUE(run("press \"Level 1\"").ok);
    EXPECT_TRUE(shown("/Menu/Count"));
}

TEST_F(PressCommandTest, ACoveringOverlayTakesThePressAndIsNamed) {
    struct Case {
        const char* overlay;
        const char* cover;
    };
    for (const Case c : {Case{"/Dialog", "Dialog (/Dialog)"},
                         Case{"/Loading", "Loading (/Loading) showing \"Loading...\""}}) {
        SCOPED_TRACE(c.overlay);
        engine().world().findByPath(c.overlay)->setActive(true);
        const Outcome o = run("press \"Level 1\"");
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.detail,
                  std::string("the button \"Level 1\" (/Menu/Card) is covered by ") + c.cover +
                      ": a press there reaches that instead (close it, or wait until it goes)");
        EXPECT_FALSE(shown("/Menu/Count")) << "the covered button did not run";
        engine().world().findByPath(c.overlay)->setActive(false);
    }
    // Gone again, the card takes the press.
    ASSERT_TRUE(run("press \"Level 1\"").ok);
    EXPECT_TRUE(shown("/Menu/Count"));
}

TEST_F(PressCommandTest, TheDialogsOwnButtonsAndTheOverlaysOnTopOfThemArePressedInOrder) {
    engine().world().findByPath("/Dialog")->setActive(true);
    EXPECT_TRUE(run("press Close").ok) << "the dialog's button is over its own backdrop";
    engine().world().findByPath("/Loading")->setActive(true);
    const Outcome o = run("press Close");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.detail.find("is covered by Loading (/Loading)"), std::string::npos) << o.detail;
}

TEST_F(PressCommandTest, TheScreenListsACoveredButtonAsOneAPressWouldNotRun) {
    engine().world().findByPath("/Dialog")->setActive(true);
    ASSERT_TRUE(run("screen").ok);
    const std::string screen = out.str();
    EXPECT_NE(screen.find("[x] Level 1"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[ ] Close"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Streak"), std::string::npos) << "a decoration is not listed";
}

TEST_F(PressCommandTest, DecorationsAndGroupsThatLetTouchesThroughCoverNothing) {
    EXPECT_TRUE(run("press Shiny").ok) << "a streak that takes no touch";
    EXPECT_TRUE(run("press Through").ok) << "a group that does not block raycasts";
}

} // namespace
} // namespace app::scenario::test

namespace app::scenario::test {
namespace {

using PressInTheGameTest = SessionFixture;

// The level list's loading screen covers its cards while the next screen is prepared.
TEST_F(PressInTheGameTest, ALevelCardUnderTheLoadingScreenIsNotPressed) {
    ASSERT_TRUE(run("pref int ConsentAccepted 1\nload 2\nframes 1\npress \"Free play\"\n"
                    "press \"Free mode\"")
                    .ok);
    const Outcome o = run("press \"Zombie mode\"");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(
        o.detail.find("is covered by LoadScreen (/Loading/LoadScreen) showing \"Loading...\""),
        std::string::npos)
        << o.detail;
}

} // namespace
} // namespace app::scenario::test

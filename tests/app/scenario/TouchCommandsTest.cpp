// `touch button` and `touch axis`: they reach the touch-controls kit, and a control that is
// not on screen is refused with what is.
#include "kits/touch/TouchInput.h"
#include "tests/app/scenario/SessionFixture.h"

namespace app::scenario::test {
namespace {

// Each test starts with the window fixture loaded and one frame already run, because load ends its
// script with "frames 1".
class TouchCommandsTest : public SessionFixture {
  protected:
    TouchCommandsTest() { EXPECT_TRUE(load("window_fixture.json").ok); }
    kits::touch::TouchInput& in() { return kits::touch::TouchInput::of(engine()); }
};

TEST_F(TouchCommandsTest, AVisibleControlTakesTheTouchInTheNextFrame) {
    ASSERT_TRUE(run("touch button \"Fire\" down\ntouch axis \"Joystick Move X\" -0.5").ok);
    // The commands only queue the touch: until a frame runs, the kit does not report it.
    EXPECT_FALSE(in().buttonDown("Fire"));
    ASSERT_TRUE(run("frames 1").ok);
    EXPECT_TRUE(in().button("Fire"));
    EXPECT_TRUE(in().buttonDown("Fire"));
    // -0.5 has an exact float value, so plain equality holds.
    EXPECT_EQ(in().axis("Joystick Move X"), -0.5f);
    ASSERT_TRUE(run("touch button \"Fire\" up\nframes 1").ok);
    EXPECT_TRUE(in().buttonUp("Fire"));
}

// A hidden control and a misspelt one get the same refusal, which lists the controls that are
// showing. The list is compared literally, so its order and quotes matter.
TEST_F(TouchCommandsTest, AControlNotOnScreenIsRefusedNamingWhatIs) {
    const char* showing = "(showing: \"Fire\", \"Joystick Move X\", \"Joystick Move Y\")";
    const Outcome hidden = run("touch button \"Jump\" down");
    EXPECT_FALSE(hidden.ok);
    EXPECT_EQ(hidden.detail, std::string("no touch control \"Jump\" on screen ") + showing);
    const Outcome typo = run("touch axis \"Joystick Move Z\" 1");
    EXPECT_EQ(typo.detail,
              std::string("no touch control \"Joystick Move Z\" on screen ") + showing);
    EXPECT_FALSE(in().button("Jump"));
}

} // namespace
} // namespace app::scenario::test

/*
 * Drives the touch controls and the input state they feed, without a real touch screen. Tests
 * write either straight to TouchInput or through a button, joystick or pad, run a frame, and read
 * the result back by name. A write shows up only after the next frame, so a read must be preceded
 * by frames(1). Publishing is separate: a control's names appear and vanish at once when it is
 * enabled or disabled.
 */
#include "kits/touch/TouchControls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "kits/touch/TouchInput.h"
#include "tests/kits/support/KitFixture.h"

namespace kits::test {
namespace {

using touch::TouchButton;
using touch::TouchInput;
using touch::TouchJoystick;
using touch::TouchPad;

class TouchTest : public KitFixture {
  protected:
    TouchInput& in() { return TouchInput::current(); }
    engine::GameObject& spawn(const std::string& name) {
        return engine->world().createObject(name);
    }
};

TEST_F(TouchTest, AButtonHeldReadsDownInTheNextFrameOnlyAndUpWhenReleased) {
    in().setButton("Fire", true);
    EXPECT_FALSE(in().buttonDown("Fire")) << "a write between frames belongs to the next frame";
    frames(1);
    EXPECT_TRUE(in().button("Fire"));
    EXPECT_TRUE(in().buttonDown("Fire"));
    // No new write is made for this frame: the button stays held from the single earlier one, and
    // only the down edge expires.
    frames(1);
    EXPECT_TRUE(in().button("Fire"));
    EXPECT_FALSE(in().buttonDown("Fire"));
    in().setButton("Fire", false);
    frames(1);
    EXPECT_FALSE(in().button("Fire"));
    EXPECT_TRUE(in().buttonUp("Fire"));
    frames(1);
    EXPECT_FALSE(in().buttonUp("Fire"));
}

TEST_F(TouchTest, NamesNothingWroteReadAsNotHeldAndZero) {
    frames(1);
    EXPECT_FALSE(in().button("Jump"));
    EXPECT_FALSE(in().buttonDown("Jump"));
    EXPECT_EQ(in().axis("Joystick Move X"), 0.f);
    EXPECT_EQ(in().axisRaw("Mouse X"), 0.f);
}

TEST_F(TouchTest, APadNudgeAddsUpAndHoldsForOneFrame) {
    // Nudges made before the same frame are summed, 1.5 + 0.5 = 2; with none before the following
    // frame the axis falls back to 0, whereas a button keeps its state.
    in().nudgeAxis("Mouse X", 1.5f);
    in().nudgeAxis("Mouse X", 0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(in().axis("Mouse X"), 2.f);
    frames(1);
    EXPECT_EQ(in().axis("Mouse X"), 0.f);
}

TEST_F(TouchTest, ControlsPublishTheirNamesWhileEnabledAndLetGoWhenHidden) {
    engine::GameObject& fire = spawn("Fire");
    auto* button = fire.addComponent<TouchButton>();
    button->buttonName = "Fire";
    // An object made while the run goes enables its components at once; re-enable to publish
    // under the name just set.
    button->setEnabled(false);
    button->setEnabled(true);
    engine::GameObject& stick = spawn("Stick");
    auto* joystick = stick.addComponent<TouchJoystick>();
    EXPECT_TRUE(in().isPublished("Fire"));
    EXPECT_TRUE(in().isPublished("Joystick Move X"));
    EXPECT_TRUE(in().isPublished("Joystick Move Y"));

    button->press(true);
    // The drag has length 5, so scaling it to length 1 gives 0.6 and 0.8.
    joystick->drag({3.f, 4.f}); // beyond the rim: clamped onto the unit circle
    frames(1);
    EXPECT_TRUE(in().button("Fire"));
    EXPECT_FLOAT_EQ(in().axis("Joystick Move X"), 0.6f);
    EXPECT_FLOAT_EQ(in().axis("Joystick Move Y"), 0.8f);

    // Nobody calls press(false) or recentres the stick: hiding the objects must itself release the
    // button, with its up edge, and zero the axes, or the input would stay stuck.
    fire.setActive(false);
    stick.setActive(false);
    frames(1);
    EXPECT_FALSE(in().button("Fire"));
    EXPECT_TRUE(in().buttonUp("Fire"));
    EXPECT_EQ(in().axis("Joystick Move X"), 0.f);
    EXPECT_FALSE(in().isPublished("Fire"));
    EXPECT_FALSE(in().isPublished("Joystick Move Y"));
    button->press(true);
    frames(1);
    EXPECT_FALSE(in().button("Fire")) << "a hidden button cannot be touched";
}

TEST_F(TouchTest, AOneAxisControlPublishesAndDrivesOnlyItsAxis) {
    auto* wheel = spawn("Wheel").addComponent<TouchJoystick>();
    wheel->setEnabled(false);
    // Names are taken up on enabling, so they are changed while the control is off; the default
    // joystick names were withdrawn by the disable above.
    wheel->horizontalAxis = "Steering";
    wheel->verticalAxis = "";
    wheel->setEnabled(true);
    EXPECT_EQ(in().published(), std::vector<std::string>{"Steering"});
    // Its length is about 0.86, inside the rim, so the horizontal -0.5 arrives unscaled.
    wheel->drag({-0.5f, 0.7f});
    frames(1);
    EXPECT_FLOAT_EQ(in().axis("Steering"), -0.5f);
    EXPECT_EQ(in().axis(""), 0.f);
}

TEST_F(TouchTest, TwoControlsSharingANameKeepItPublishedUntilBothGo) {
    auto* a = spawn("A").addComponent<TouchPad>();
    auto* b = spawn("B").addComponent<TouchPad>();
    // Both pads publish the same default name, so hiding the first must withdraw only its own
    // claim and leave the second pad's standing.
    a->gameObject().setActive(false);
    EXPECT_TRUE(in().isPublished("Mouse X"));
    b->gameObject().setActive(false);
    EXPECT_FALSE(in().isPublished("Mouse X"));
}

} // namespace
} // namespace kits::test

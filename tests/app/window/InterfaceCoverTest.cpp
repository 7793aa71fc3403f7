// What the window shows over a screen and what a click reaches: a dialog's canvas image is its
// dim backdrop over the whole window and takes the clicks that miss the dialog; the touch
// sticks and pedals are drawn as controls, named, with the knob where they are held.
#include "app/window/FrameView.h"
#include "app/window/InputMap.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/app/scenario/SessionFixture.h"

#include <algorithm>
#include <cmath>

namespace app::window {
namespace {

using scenario::test::SessionFixture;

// Loads a scene into a session, builds the window's view of it at 1920 by 1080 and checks both
// what is drawn and which target a point reaches. The draw list and the pointer targets come from
// one FrameView, so a change to the scene shows in neither until frame() builds the view again.
// Clicks go through an InputMap, which is handed those targets and acts on the engine, and the
// result is read back from scene objects or from the next draw list.
bool near(Point a, Point b, float eps = 0.5f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

class InterfaceCoverTest : public SessionFixture {
  protected:
    const DrawList& frame() {
        view.build(engine().world(), {1920.f, 1080.f}, {});
        return view.list();
    }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine().world().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Press and release share one point and are resolved against the targets of the last built
    // view, so call frame() after changing the scene and before clicking.
    void click(InputMap& input, Point at) {
        input.mouseButton(MouseButton::Left, true, at, view.interface());
        input.mouseButton(MouseButton::Left, false, at, view.interface());
    }
    FrameView view;
};

TEST_F(InterfaceCoverTest, ADialogsBackdropDimsTheWindowAndTakesTheClicksBehindIt) {
    ASSERT_TRUE(load("press_cover.json").ok);
    InputMap input(engine());
    object("/Dialog").setActive(true);
    frame();
    const auto images = view.list().all<DrawImage>();
    EXPECT_TRUE(std::any_of(images.begin(), images.end(), [](const DrawImage& i) {
        // Black at 217 of 255 is about 85 percent opaque, so the screen behind still shows
        // faintly.
        return near(i.size, {1920.f, 1080.f}) && i.colour == Rgba{0, 0, 0, 217};
    })) << "the backdrop covers the window, dim";
    const PointerTarget* card = view.interface().buttonLabelled("Level 1");
    ASSERT_NE(card, nullptr);
    const Point at = card->rect.centre;
    // The card is still listed by its label while covered, so being listed does not mean being
    // reachable; only targetAt tells what a click would hit.
    EXPECT_EQ(view.interface().targetAt(at), nullptr);
    click(input, at);
    EXPECT_FALSE(object("/Menu/Count").activeSelf()) << "the click stopped at the backdrop";

    // The dialog's own button is over its backdrop; closed, the card takes the click.
    const PointerTarget* close = view.interface().buttonLabelled("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(view.interface().targetAt(close->rect.centre), close);
    object("/Dialog").setActive(false);
    // Without this build the click would still be resolved against the targets of the open dialog.
    frame();
    click(input, at);
    EXPECT_TRUE(object("/Menu/Count").activeSelf());
}

TEST_F(InterfaceCoverTest, SticksAndPedalsAreDrawnNamedWithTheKnobWhereTheyAreHeld) {
    ASSERT_TRUE(load("window_fixture.json").ok);
    object("/Hud/Wheel").setActive(true);
    frame();
    const auto texts = view.list().all<DrawText>();
    for (const char* name : {"Stick", "Wheel"})
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [&](const DrawText& t) { return t.text == name; }))
            << name << " is named on screen";
    const PointerTarget* stick = nullptr;
    for (const PointerTarget& t : view.interface().targets())
        if (t.kind == TargetKind::TouchJoystick && t.label == "Stick")
            stick = &t;
    ASSERT_NE(stick, nullptr);
    // Accepts a filled circle within one pixel of the point; an outline circle does not count as
    // the knob.
    auto knobAt = [&](Point p) {
        const auto circles = view.list().all<DrawCircle>();
        return std::any_of(circles.begin(), circles.end(),
                           [&](const DrawCircle& c) { return c.filled && near(c.centre, p, 1.f); });
    };
    EXPECT_TRUE(knobAt(stick->rect.centre)) << "at rest, the knob is in the middle";
    const Point centre = stick->rect.centre;
    // The knob stops at 80 percent of the half width. For a stick 200 wide, the pointer moves 100
    // to the right edge and the knob is expected 80 from the centre.
    const float reach = stick->rect.size.x / 2 * 0.8f;
    InputMap input(engine());
    input.mouseButton(MouseButton::Left, true, centre, view.interface());
    input.mouseMove({centre.x + stick->rect.size.x / 2, centre.y}, {100, 0}, view.interface());
    frame();
    EXPECT_TRUE(knobAt({centre.x + reach, centre.y})) << "pushed right, the knob goes right";
}

} // namespace
} // namespace app::window

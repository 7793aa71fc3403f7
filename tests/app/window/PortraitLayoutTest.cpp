// The interface drawn on a window taller than wide: a canvas with a portrait layout placed
// from its portrait reference and its elements' portrait rects, its column's long line
// wrapped above the button; a canvas without one in its landscape layout as before; and the
// same scene sideways exactly as a landscape layout places it.
#include "app/window/FrameView.h"
#include "engine/scene/World.h"
#include "tests/app/scenario/SessionFixture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace app::window {
namespace {

using scenario::test::SessionFixture;

constexpr const char* kQuestion =
    "May we use your data to show you ads that suit you and keep the game free?";

class PortraitLayoutTest : public SessionFixture {
  protected:
    PortraitLayoutTest() { EXPECT_TRUE(load("portrait_menu.json").ok); }
    void frame(float width, float height, float minTarget = 0.f, float minText = 8.f) {
        view.interface().setMinimums(minTarget, minText);
        view.build(engine().world(), {width, height}, {});
    }
    PixelRect button(const std::string& label) {
        const PointerTarget* t = view.interface().buttonLabelled(label);
        EXPECT_NE(t, nullptr) << label;
        return t ? t->rect : PixelRect{};
    }
    // The lines drawn of the question.
    std::vector<DrawText> questionLines() {
        std::vector<DrawText> out;
        for (const DrawText& t : view.list().all<DrawText>())
            if (!t.text.empty() && std::string(kQuestion).find(t.text) != std::string::npos)
                out.push_back(t);
        return out;
    }
    FrameView view;
};

void expectRect(const PixelRect& r, Point centre, Point size, const char* what) {
    EXPECT_NEAR(r.centre.x, centre.x, 0.01f) << what;
    EXPECT_NEAR(r.centre.y, centre.y, 0.01f) << what;
    EXPECT_NEAR(r.size.x, size.x, 0.01f) << what;
    EXPECT_NEAR(r.size.y, size.y, 0.01f) << what;
}

TEST_F(PortraitLayoutTest, EachCanvasIsPlacedByTheLayoutItHasForTheWindowsShape) {
    const struct {
        float width, height;
        Point play, playSize, pause, pauseSize;
    } cases[] = {
        // Sideways: the landscape rects from 1920 x 1080 (here the window's own size).
        {1920.f, 1080.f, {560.f, 440.f}, {400.f, 140.f}, {1760.f, 540.f}, {200.f, 100.f}},
        // Upright: the menu from its portrait rect at 1080 x 1920; the display keeps its
        // landscape layout, squeezed to the window's width as before.
        {1080.f, 1920.f, {540.f, 540.f}, {700.f, 200.f}, {990.f, 960.f}, {112.5f, 56.25f}},
        // Half that size: every length halved.
        {540.f, 960.f, {270.f, 270.f}, {350.f, 100.f}, {495.f, 480.f}, {56.25f, 28.125f}},
        // A phone, narrower than the reference: the portrait layout scaled as a whole to the
        // width (0.3611), its offsets too, centred; the display stretched as before.
        {390.f,
         844.f,
         {195.f, 422.f - 420.f * 390.f / 1080.f},
         {700.f * 390.f / 1080.f, 200.f * 390.f / 1080.f},
         {195.f + 800.f * 390.f / 1920.f, 422.f},
         {200.f * 390.f / 1920.f, 100.f * 390.f / 1920.f}},
    };
    for (const auto& c : cases) {
        frame(c.width, c.height);
        const std::string what =
            std::to_string(int(c.width)) + " x " + std::to_string(int(c.height));
        expectRect(button("Play"), c.play, c.playSize, ("Play at " + what).c_str());
        expectRect(button("Pause"), c.pause, c.pauseSize, ("Pause at " + what).c_str());
    }
}

TEST_F(PortraitLayoutTest, UprightALongLineWrapsInItsColumnAndTheButtonStaysClearOfIt) {
    frame(1920.f, 1080.f, 44.f, 16.f);
    ASSERT_EQ(questionLines().size(), 1u) << "sideways the line stays whole";

    frame(390.f, 844.f, 44.f, 16.f);
    const std::vector<DrawText> lines = questionLines();
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const DrawText& l : lines)
        joined += (joined.empty() ? "" : " ") + l.text;
    EXPECT_EQ(joined, kQuestion);
    const PixelRect yes = button("Yes");
    for (const DrawText& l : lines) {
        EXPECT_GE(l.size, 16.f);
        // About 0.6 of its size a character: within the window, and above the button.
        const float half = 0.6f * l.size * static_cast<float>(l.text.size()) / 2.f;
        EXPECT_GE(l.anchor.x - half, 0.f) << l.text;
        EXPECT_LE(l.anchor.x + half, 390.f) << l.text;
        EXPECT_LT(l.anchor.y + l.size / 2.f, yes.centre.y - yes.size.y / 2.f) << l.text;
    }
    EXPECT_GE(yes.size.y, 44.f);
}

} // namespace
} // namespace app::window

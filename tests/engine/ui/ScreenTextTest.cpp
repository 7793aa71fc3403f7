/*
 * Builds small interfaces object by object and compares the complete dump from ui::renderScreen
 * with an expected string, so a change in order, indentation or wording fails a test. The helpers
 * spawn an object, attach its widget and return a reference, which lets a test alter the widget
 * before the dump is taken. The dump follows the state of the world at the moment of the call, so
 * a test can change objects and dump again.
 */
#include "engine/ui/ScreenText.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

class ScreenTextTest : public UiFixture {
  protected:
    // Spawned without a parent, so the canvas starts as a root object; a test that wants it nested
    // moves it afterwards.
    GameObject& canvas(std::string name, int sortingOrder = 0) {
        GameObject& o = spawn(std::move(name));
        attach<ui::Canvas>(o).sortingOrder = sortingOrder;
        return o;
    }
    ui::Text& text(GameObject& parent, std::string content, std::string name = "Text") {
        auto& t = attach<ui::Text>(spawn(std::move(name), &parent));
        t.text = std::move(content);
        return t;
    }
    ui::Image& image(GameObject& parent, std::string name) {
        return attach<ui::Image>(spawn(std::move(name), &parent));
    }
    // The image and the button share one object, while the label is a Text on a child object. With
    // an empty label no child is made, and the dump then shows the object's name instead.
    ui::Button& button(GameObject& parent, std::string name, std::string label = {}) {
        GameObject& o = spawn(std::move(name), &parent);
        attach<ui::Image>(o);
        auto& b = attach<ui::Button>(o);
        if (!label.empty())
            text(o, std::move(label));
        return b;
    }
    std::string screen() const { return ui::renderScreen(engine->world()); }
};

// Popup is created first but has sorting order 5 against Menu's 0, so it is listed last. Within a
// canvas, siblings keep the order in which they were spawned.
TEST_F(ScreenTextTest, ListsVisibleWidgetsByCanvasOrderAndDepth) {
    GameObject& popup = canvas("Popup", 5); // first in the hierarchy, drawn over the menu
    text(popup, "Saved!");
    GameObject& menu = canvas("Menu");
    GameObject& panel = image(menu, "Panel").gameObject();
    text(panel, "Best: \"12\"");
    // Setting the amount is enough for the fill to be printed; the image type is not touched here.
    image(panel, "Bar").setFillAmount(0.5f);
    image(panel, "Logo");
    // The amount is left at its default, so the dump shows 1.00: a full bar still counts as a
    // fill.
    image(panel, "Loader").imageType = ui::ImageType::Filled;
    button(panel, "PlayButton", "Play");
    // A button that can't be pressed is marked [x] instead of [ ]. Its label appears on the
    // button's own line, not as a quoted text below it.
    button(panel, "Shop", "Shop").interactable = false;
    button(panel, "Close");
    auto& music = attach<ui::Slider>(spawn("Music", &panel));
    music.setValueWithoutNotify(0.4f);
    image(music.gameObject(), "Handle");   // a slider's parts are not listed
    // Row and Cell carry no widget and are printed only because "deep" lies below them, each
    // adding one level of two spaces.
    GameObject& row = spawn("Row", &menu); // a plain container
    GameObject& cell = spawn("Cell", &row);
    text(cell, "deep");
    spawn("Empty", &menu); // nothing visible inside
    // Three separate ways to hide a widget follow: an inactive object, a disabled component and a
    // color with zero alpha.
    text(menu, "hidden").gameObject().setActive(false);
    text(menu, "off").setEnabled(false);
    image(menu, "Clear").color.a = 0.f;

    // Text content is quoted and its inner quotes are escaped, so Best: "12" comes out with a
    // backslash before each inner quote.
    EXPECT_EQ(screen(), "[canvas Menu]\n"
                        "  Panel\n"
                        "    \"Best: \\\"12\\\"\"\n"
                        "    Bar fill 0.50\n"
                        "    Logo\n"
                        "    Loader fill 1.00\n"
                        "    [ ] Play\n"
                        "    [x] Shop\n"
                        "    [ ] Close\n"
                        "    Music: 0.40 (0..1)\n"
                        "  Row\n"
                        "    Cell\n"
                        "      \"deep\"\n"
                        "[canvas Popup]\n"
                        "  \"Saved!\"\n");
}

TEST_F(ScreenTextTest, HiddenCanvasesAndFadedGroupsLeaveOutEverythingInside) {
    GameObject& hud = canvas("Hud");
    // The group sits on the canvas object itself, so the canvas heading disappears along with the
    // text.
    attach<ui::CanvasGroup>(hud).setAlpha(0.f); // the HUD hidden during a cutscene
    text(hud, "Ammo");
    GameObject& off = canvas("Off");
    text(off, "x");
    // Only the component is disabled; the object stays active, and its content must still vanish.
    off.getComponent<ui::Canvas>()->setEnabled(false);
    GameObject& menu = canvas("Menu");
    GameObject& dim = spawn("Dim", &menu);
    attach<ui::CanvasGroup>(dim).setAlpha(0.5f); // faded, still shown
    text(dim, "Half");
    GameObject& gone = spawn("Gone", &menu);
    attach<ui::CanvasGroup>(gone).setAlpha(0.f);
    text(gone, "Never");
    GameObject& locked = spawn("Locked", &menu);
    // The button's own flag is untouched, yet it is listed as [x] because the group above it
    // blocks interaction.
    attach<ui::CanvasGroup>(locked).interactable = false;
    button(locked, "Level2", "2");
    GameObject& inner = canvas("Inner"); // a nested canvas is part of the one above it
    // Once reparented, Inner loses its "[canvas ...]" heading and is listed like a plain
    // container, after the children Menu already had.
    inner.setParent(&menu);
    text(inner, "nested");

    EXPECT_EQ(screen(), "[canvas Menu]\n"
                        "  Dim\n"
                        "    \"Half\"\n"
                        "  Locked\n"
                        "    [x] 2\n"
                        "  Inner\n"
                        "    \"nested\"\n");

    // The same world is dumped again: Hud returns with full alpha and Menu goes with its object,
    // while Off remains hidden by its disabled canvas.
    hud.getComponent<ui::CanvasGroup>()->setAlpha(1.f);
    menu.setActive(false);
    EXPECT_EQ(screen(), "[canvas Hud]\n"
                        "  \"Ammo\"\n");
    hud.setActive(false);
    // With no visible canvas left, the dump is a fixed sentence rather than an empty string.
    EXPECT_EQ(screen(), "(nothing on screen)\n");
}

// Only the first text under a button becomes its label; a later one gets its own line, so no
// content is lost.
TEST_F(ScreenTextTest, AButtonKeepsItsOtherChildrenAndAnImageItsText) {
    GameObject& menu = canvas("Menu");
    ui::Button& level = button(menu, "Level1", "1");
    image(level.gameObject(), "Badge");
    text(level.gameObject(), "second text");
    GameObject& price = image(menu, "Price").gameObject();
    // The object's name stands for the image, and the text goes one level deeper although both
    // components are on the same object.
    attach<ui::Text>(price).text = "500"; // text and image on one object

    EXPECT_EQ(screen(), "[canvas Menu]\n"
                        "  [ ] 1\n"
                        "    Badge\n"
                        "    \"second text\"\n"
                        "  Price\n"
                        "    \"500\"\n");
}

// A decoration (an image that takes no touch, with no fill or text) is not something to read
// or press: left out, though what is inside it and the readable images around it stay.
TEST_F(ScreenTextTest, DecorationsAreLeftOutButNotWhatTheyHold) {
    GameObject& menu = canvas("Menu");
    ui::Button& play = button(menu, "Play", "Play");
    image(play.gameObject(), "Shine").raycastTarget = false;
    // Keeps the default raycastTarget, so unlike Shine it is listed.
    image(play.gameObject(), "Lock");
    ui::Image& frame = image(menu, "Frame");
    // Frame would be dropped as a decoration, but its name stays as the parent line of the text it
    // holds.
    frame.raycastTarget = false;
    text(frame.gameObject(), "inside");
    ui::Image& bar = image(menu, "Bar");
    bar.raycastTarget = false;
    // The fill makes the bar readable, which outweighs its taking no touch.
    bar.setFillAmount(0.5f);

    EXPECT_EQ(screen(), "[canvas Menu]\n"
                        "  [ ] Play\n"
                        "    Lock\n"
                        "  Frame\n"
                        "    \"inside\"\n"
                        "  Bar fill 0.50\n");
}

} // namespace
} // namespace engine::test

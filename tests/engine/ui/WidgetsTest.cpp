/*
 * Checks the UI widgets through two doors: direct C++ calls, and the registry's named fields and
 * operations that data uses. Most tests spawn objects, attach widgets, bind events to a
 * ClickTarget that records what it receives, then act and compare the record. The rules covered
 * are clamping, when a slider reports a change, what stops a button, how a button is found, sprite
 * sizes and pixel snapping. Each test builds its own objects, so the order of the tests does not
 * matter.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using WidgetsTest = UiFixture;

// Narrows a number read from the registry to float, so it can be compared with the float that was
// written.
float number(const meta::Value& v) {
    return static_cast<float>(v.number());
}

// ------------------------------------------------------------------------------ clamping

TEST_F(WidgetsTest, FillAmountIsClampedOnEveryWriteFromCodeAndFromData) {
    auto& image = attach<ui::Image>(spawn("Bar"));
    const struct {
        float written, kept;
    } cases[] = {{-0.5f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, {1.7f, 1.f}};
    for (const auto& c : cases) {
        // Starts from 0.25, which no case expects, so a write that was ignored cannot pass by
        // luck. For example, 1.7 must end as 1, not stay at 0.25.
        image.setFillAmount(0.25f);
        image.setFillAmount(c.written);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.kept) << "code wrote " << c.written;
        // The same reset again, or the result of the code path would hide a data write that did
        // nothing.
        image.setFillAmount(0.25f);
        write(image, "fillAmount", meta::Value(c.written));
        EXPECT_FLOAT_EQ(number(read(image, "fillAmount")), c.kept) << "data wrote " << c.written;
    }
}

TEST_F(WidgetsTest, GroupAlphaAndScrollPositionsStayWithinZeroToOne) {
    GameObject& view = spawn("View");
    auto& group = attach<ui::CanvasGroup>(view);
    auto& scroll = attach<ui::ScrollRect>(view);
    write(group, "alpha", meta::Value(-1.0));
    EXPECT_FLOAT_EQ(group.alpha(), 0.f);
    write(group, "alpha", meta::Value(3.0));
    EXPECT_FLOAT_EQ(group.alpha(), 1.f);
    // An in-range value comes first, to show that the position is stored as written and not merely
    // pushed to an end.
    write(scroll, "horizontalNormalizedPosition", meta::Value(0.1));
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0.1f);
    write(scroll, "horizontalNormalizedPosition", meta::Value(1.5));
    EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 1.f);
    write(scroll, "verticalNormalizedPosition", meta::Value(-0.2));
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.f);
}

TEST_F(WidgetsTest, SliderValueIsClampedToItsRange) {
    auto& slider = attach<ui::Slider>(spawn("Volume"));
    const struct {
        float min, max, written, kept;
    } cases[] = {
        {0.f, 1.f, -0.5f, 0.f}, {0.f, 1.f, 0.4f, 0.4f}, {0.f, 1.f, 1.2f, 1.f},
        {2.f, 5.f, 0.f, 2.f},   {2.f, 5.f, 9.f, 5.f},   {-3.f, -1.f, -2.f, -2.f},
        {5.f, 2.f, 3.f, 5.f}, // reversed bounds from data: below the minimum wins, no crash
    };
    for (const auto& c : cases) {
        // The case before left its own bounds behind. Both are opened wide first, so that the new
        // minimum does not meet an old maximum: 2 would otherwise be set while the maximum is
        // still 1.
        slider.setMinValue(-100.f);
        slider.setMaxValue(100.f);
        slider.setMinValue(c.min);
        slider.setMaxValue(c.max);
        // Written last, when both bounds are in place: 9 in 2..5 is kept as 5, and 0 in the same
        // range as 2.
        slider.setValue(c.written);
        EXPECT_FLOAT_EQ(slider.value(), c.kept) << c.written << " in " << c.min << ".." << c.max;
    }
}

// ---------------------------------------------------------------------- slider events

TEST_F(WidgetsTest, SliderReportsOnlyRealChangesWithTheNewValue) {
    auto& target = attach<ClickTarget>(spawn("Settings"));
    auto& slider = attach<ui::Slider>(spawn("Music"));
    slider.onValueChanged.bindings.push_back(bind(target, "Take"));

    slider.setValue(0.4f);
    slider.setValue(0.4f); // the same value
    slider.setValue(2.f);  // clamped to 1
    slider.setValue(3.f);  // clamped to 1 again: no change
    // Moves the value to 0.2 without a report. The next call then finds 0.2 already there, so it
    // is silent too.
    slider.setValueWithoutNotify(0.2f);
    slider.setValue(0.2f); // already there, silently
    slider.setValue(0.f);
    // Seven writes give three reports: 0.4, then 2 clamped to 1, then 0. The listener gets the
    // clamped value, not the one asked for.
    EXPECT_THAT(target.values, ElementsAre(0.4f, 1.f, 0.f));
    EXPECT_FLOAT_EQ(slider.value(), 0.f);
}

TEST_F(WidgetsTest, SettingTheValueThroughTheRegistryActsAsADrag) {
    auto& target = attach<ClickTarget>(spawn("Settings"));
    auto& slider = attach<ui::Slider>(spawn("Music"));
    slider.onValueChanged.bindings = {bind(target, "Take"), bind(target, "Bump")};

    // The first write is a change and runs both bindings; the second writes the same 0.5 and runs
    // neither. This is why Bump counts 1 and not 2.
    write(slider, "value", meta::Value(0.5));
    write(slider, "value", meta::Value(0.5));
    EXPECT_THAT(target.values, ElementsAre(0.5f));
    EXPECT_EQ(target.clicks, 1); // a binding without a parameter runs without the value

    const meta::OpInfo* silent = slider.type()->op("SetValueWithoutNotify");
    ASSERT_NE(silent, nullptr);
    const meta::Value arg(0.75);
    // The operation is handed the address of the slider's Component part, so the cast comes before
    // the address is taken. The single argument goes in as a pointer and a count.
    EXPECT_TRUE(silent->call(&static_cast<Component&>(slider), {&arg, 1}).ok);
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // Still 1 from the write above: the silent setter moved the value to 0.75 and ran no binding.
    EXPECT_EQ(target.clicks, 1);
}

TEST_F(WidgetsTest, NarrowingTheRangeMovesTheValueAndReportsIt) {
    auto& target = attach<ClickTarget>(spawn("Settings"));
    auto& slider = attach<ui::Slider>(spawn("Music"));
    // Set silently and before the binding is added, so the record starts empty.
    slider.setValueWithoutNotify(0.8f);
    slider.onValueChanged.bindings.push_back(bind(target, "Take"));

    // The value 0.8 no longer fits under 0.5, so it drops to 0.5 and is reported, though nobody
    // wrote the value itself.
    write(slider, "maxValue", meta::Value(0.5));
    slider.setMinValue(0.1f); // 0.5 is inside: no change
    slider.setMaxValue(0.3f);
    // Only the two cuts from above are reported. Raising the minimum to 0.1 left 0.5 where it was.
    EXPECT_THAT(target.values, ElementsAre(0.5f, 0.3f));
}

TEST_F(WidgetsTest, ASceneBeingBuiltSetsItsSliderWithoutReportingIt) {
    auto& target = attach<ClickTarget>(spawn("Settings"));
    // An object between createUnbuilt and finishBuild counts as still being built. Values written
    // in that time are stored, but the bindings do not run.
    GameObject& root = world().createUnbuilt("Dialog", nullptr, nullptr);
    auto& slider = *root.addComponent<ui::Slider>();
    slider.onValueChanged.bindings.push_back(bind(target, "Take"));
    write(slider, "value", meta::Value(0.6));
    EXPECT_FLOAT_EQ(slider.value(), 0.6f);
    EXPECT_THAT(target.values, IsEmpty());

    // From here on the slider is live, and the same kind of write reaches the target.
    world().finishBuild(root);
    write(slider, "value", meta::Value(0.7));
    EXPECT_THAT(target.values, ElementsAre(0.7f));
}

// ------------------------------------------------------------------------------ buttons

TEST_F(WidgetsTest, AClickRunsTheBindingsInOrderThenReportsThatItRan) {
    auto& target = attach<ClickTarget>(spawn("Menu"));
    auto& button = attach<ui::Button>(spawn("Play"));
    EventBinding say = bind(target, "Say");
    // This binding carries its own fixed argument, which Say receives when the click runs it.
    say.argument = meta::Value("go");
    button.onClick.bindings = {bind(target, "Bump"), say, bind(target, "Bump")};

    EXPECT_TRUE(button.click());
    EXPECT_EQ(target.clicks, 2);
    EXPECT_THAT(target.words, ElementsAre("go"));

    // The registered operation is the same press.
    const meta::OpInfo* op = button.type()->op("Click");
    ASSERT_NE(op, nullptr);
    // A second full press through the registry: two more Bumps take the count from 2 to 4. An
    // empty argument list is passed, since the operation takes none.
    const meta::CallResult r = op->call(&static_cast<Component&>(button), {});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(meta::valuesEqual(r.value, meta::Value(true)));
    EXPECT_EQ(target.clicks, 4);
}

TEST_F(WidgetsTest, AButtonThatCannotBePressedRunsNothing) {
    // One way to stop a press: `what` names it in a failure message, and `block` applies it to the
    // panel or the button.
    struct Case {
        const char* what;
        std::function<void(GameObject& panel, ui::Button&)> block;
    };
    const Case cases[] = {
        {"not interactable", [](GameObject&, ui::Button& b) { b.interactable = false; }},
        {"inactive", [](GameObject&, ui::Button& b) { b.gameObject().setActive(false); }},
        {"under an inactive panel", [](GameObject& p, ui::Button&) { p.setActive(false); }},
        {"component disabled", [](GameObject&, ui::Button& b) { b.setEnabled(false); }},
        {"under a locked group",
         [](GameObject& p, ui::Button&) {
             p.addComponent<ui::CanvasGroup>()->interactable = false;
         }},
    };
    // Each round spawns a new target, panel and button, so a block from one case cannot stop the
    // press in the next.
    for (const Case& c : cases) {
        auto& target = attach<ClickTarget>(spawn("Menu"));
        GameObject& panel = spawn("Panel");
        // The button sits under the panel, so blocks put on the parent must reach down to it.
        auto& button = attach<ui::Button>(spawn("Play", &panel));
        button.onClick.bindings.push_back(bind(target, "Bump"));
        // The block goes on after the binding, so a refused press cannot be explained by an empty
        // list.
        c.block(panel, button);
        EXPECT_FALSE(button.click()) << c.what;
        EXPECT_EQ(target.clicks, 0) << c.what;
    }
}

TEST_F(WidgetsTest, AFadedButOpenGroupStillLetsAButtonBePressed) {
    auto& target = attach<ClickTarget>(spawn("Menu"));
    GameObject& hud = spawn("Hud");
    // Alpha 0 makes the group invisible but leaves `interactable` alone. Only that flag decides
    // about presses, so a HUD faded to nothing still takes them.
    attach<ui::CanvasGroup>(hud).setAlpha(0.f);
    auto& button = attach<ui::Button>(spawn("Fire", &hud));
    button.onClick.bindings.push_back(bind(target, "Bump"));
    EXPECT_TRUE(button.click());
    EXPECT_EQ(target.clicks, 1);
}

TEST_F(WidgetsTest, PressFindsAButtonByPathNameOrLabelPreferringOneThatCanBePressed) {
    GameObject& canvas = spawn("Canvas");
    // Two buttons share the name, and the locked one is made first. Taking the first match would
    // return the wrong button, so the test can tell preference from order.
    auto& locked = attach<ui::Button>(spawn("Level", &canvas));
    locked.interactable = false;
    auto& open = attach<ui::Button>(spawn("Level", &canvas));
    GameObject& play = spawn("PlayButton", &canvas);
    auto& playButton = attach<ui::Button>(play);
    // The text sits on a child of the button. A search for PLAY must therefore lead from the label
    // back to the button that holds it.
    attach<ui::Text>(spawn("Label", &play)).text = "PLAY";

    EXPECT_EQ(ui::findButton(world(), "Level"), &open);
    // A path names one object: one that names two finds neither.
    EXPECT_EQ(ui::findButton(world(), "/Canvas/Level"), nullptr);
    // The last part of this path is unique under the canvas, so it resolves, unlike the doubled
    // Level.
    EXPECT_EQ(ui::findButton(world(), "/Canvas/PlayButton"), &playButton);
    EXPECT_EQ(ui::findButton(world(), "PLAY"), &playButton);
    EXPECT_EQ(ui::findButton(world(), "PlayButton"), &playButton);
    EXPECT_EQ(ui::findButton(world(), "Quit"), nullptr);
    open.interactable = false;
    EXPECT_EQ(ui::findButton(world(), "Level"), &locked); // none can be pressed: the first
}

// --------------------------------------------------------------------- images, canvases

TEST_F(WidgetsTest, NativeSizeComesFromTheSpriteTablesOfTheScene) {
    GameObject& atlas = spawn("Atlas");
    attach<ui::SpriteTable>(atlas).sprites = {{"lock", {64.f, 80.f}}, {"star", {32.f, 32.f}}};
    atlas.setActive(false); // a table is data: read even where nothing runs
    GameObject& level = spawn("Level1");
    auto& image = attach<ui::Image>(level);
    // A size that matches neither sprite, so that a change by setNativeSize shows.
    level.transform().setSizeDelta({10.f, 10.f});

    image.sprite = "lock";
    const meta::OpInfo* op = image.type()->op("SetNativeSize");
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(op->call(&static_cast<Component&>(image), {}).ok);
    EXPECT_EQ(level.transform().sizeDelta(), Vec2(64.f, 80.f));

    // A name that is in no table leaves the size alone, and so does an empty name below. The size
    // must stay 64 by 80 from the lock sprite, not fall to zero.
    image.sprite = "unknown";
    image.setNativeSize();
    EXPECT_EQ(level.transform().sizeDelta(), Vec2(64.f, 80.f));
    image.sprite.clear();
    image.setNativeSize();
    EXPECT_EQ(level.transform().sizeDelta(), Vec2(64.f, 80.f));
    // A known sprite after the two misses shows that they did not stop later calls from working.
    image.sprite = "star";
    image.setNativeSize();
    EXPECT_EQ(level.transform().sizeDelta(), Vec2(32.f, 32.f));
}

// Writes each member by its registered name and reads the C++ field behind it. Scene data relies
// on these spellings, so renaming a registration breaks the test even if the field is unchanged.
TEST_F(WidgetsTest, TheGameUsesTheseMemberNames) {
    GameObject& camera = spawn("UICamera");
    GameObject& o = spawn("Widget");
    auto& canvas = attach<ui::Canvas>(o);
    auto& text = attach<ui::Text>(o);
    auto& image = attach<ui::Image>(o);
    auto& button = attach<ui::Button>(o);
    auto& group = attach<ui::CanvasGroup>(o);
    const Color red{1.f, 0.f, 0.f, 1.f};

    // Enum members take the name of the value as text, here and for the image type below.
    write(canvas, "renderMode", meta::Value("ScreenSpaceCamera"));
    write(canvas, "worldCamera", meta::Value(Ref<GameObject>(&camera)));
    write(canvas, "planeDistance", meta::Value(5.0));
    write(canvas, "sortingOrder", meta::Value(3));
    write(text, "text", meta::Value("Coins: 10"));
    write(text, "color", meta::Value(red));
    write(image, "sprite", meta::Value("crosshair"));
    write(image, "color", meta::Value(red));
    // The registered name and the C++ name differ here: `type` in data is `imageType` in code.
    write(image, "type", meta::Value("Filled"));
    write(image, "enabled", meta::Value(false));
    write(button, "interactable", meta::Value(false));
    write(group, "interactable", meta::Value(false));
    write(group, "blocksRaycasts", meta::Value(false));

    EXPECT_EQ(canvas.renderMode, ui::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas.worldCamera.get(), &camera);
    EXPECT_FLOAT_EQ(canvas.planeDistance, 5.f);
    EXPECT_EQ(canvas.sortingOrder, 3);
    EXPECT_EQ(text.text, "Coins: 10");
    EXPECT_EQ(text.color, red);
    EXPECT_EQ(image.sprite, "crosshair");
    EXPECT_EQ(image.color, red);
    EXPECT_EQ(image.imageType, ui::ImageType::Filled);
    EXPECT_FALSE(image.enabled());
    EXPECT_FALSE(button.interactable);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    // Reading goes the other way too: the enum comes back as its name.
    EXPECT_EQ(meta::toString(read(canvas, "renderMode")), "ScreenSpaceCamera");
}

TEST_F(WidgetsTest, OnlyAPixelPerfectScreenCanvasSnapsPoints) {
    auto& canvas = attach<ui::Canvas>(spawn("Canvas"));
    const Vec2 p{10.4f, -3.6f};
    // Pixel snapping is off by default, so the point comes back untouched.
    EXPECT_EQ(canvas.pixelAdjustPoint(p), p);
    canvas.pixelPerfect = true;
    // Each axis goes to the nearest whole pixel: 10.4 to 10 and -3.6 to -4.
    EXPECT_EQ(canvas.pixelAdjustPoint(p), Vec2(10.f, -4.f));
    canvas.scaleFactor = 2.f;
    // With a scale of 2 the grid has half-unit steps. The point is scaled, rounded and scaled
    // back: 10.4 becomes 20.8, then 21, then 10.5; -3.6 becomes -7.2, then -7, then -3.5.
    EXPECT_EQ(canvas.pixelAdjustPoint(p), Vec2(10.5f, -3.5f));
    // A world-space canvas does not snap, even though pixelPerfect is still set.
    canvas.renderMode = ui::RenderMode::WorldSpace;
    EXPECT_EQ(canvas.pixelAdjustPoint(p), p);
}

} // namespace
} // namespace engine::test

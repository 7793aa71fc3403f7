// Which layout a screen's shape picks, and where an element sits in it: the landscape rect,
// or upright the rect's "portrait" place, from a scene file as the game's menus write them.
#include "engine/ui/Layout.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace engine::test {
namespace {

using ui::Orientation;

// Two root canvases: Menu has a portrait reference and Hud has none. Each child of Menu leaves out
// a different part of its rect, so every fallback can be seen by itself: PlaceOnly upright takes
// its place, [-200, 10], from the portrait part and its size, [300, 80], from the landscape one.
// The tables below repeat these numbers, so change both together.
const char* const kMenu = R"({ "objects": [
  { "name": "Menu",
    "components": [ { "type": "Canvas", "fields": { "portraitReference": [1080, 1920] } } ],
    "children": [
      { "name": "Both", "rect": { "anchoredPosition": [100, 50], "sizeDelta": [300, 80],
          "portrait": { "anchoredPosition": [0, 700], "sizeDelta": [900, 150] } } },
      { "name": "PlaceOnly", "rect": { "anchoredPosition": [100, 50], "sizeDelta": [300, 80],
          "portrait": { "anchoredPosition": [-200, 10] } } },
      { "name": "SizeOnly", "rect": { "anchoredPosition": [100, 50], "sizeDelta": [300, 80],
          "portrait": { "sizeDelta": [500, 120] } } },
      { "name": "UprightOnly", "rect": { "portrait": { "anchoredPosition": [0, -300] } } },
      { "name": "Landscape", "rect": { "anchoredPosition": [100, 50], "sizeDelta": [300, 80] } },
      { "name": "Column" } ] },
  { "name": "Hud", "components": [ { "type": "Canvas" } ] } ] })";

class LayoutTest : public UiFixture {
  protected:
    LayoutTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep tests that run at the same time in separate
        // folders. An earlier process may have had the same id, hence the removal before the
        // folder is made.
        root_ = std::filesystem::temp_directory_path() /
                ("pursuit-layout-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        // Made here and not in an initialiser list, because it needs root_, which is worked out
        // just above.
        loader_ = std::make_unique<SceneLoader>(registry, root_);
        world().setSceneBuilder(loader_->builder());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the next one loads it.
        std::ofstream(root_ / "scenes/menu.json", std::ios::binary) << kMenu;
        const std::optional<std::string> error = world().loadFileNow("scenes/menu.json");
        EXPECT_FALSE(error.has_value()) << *error;
    }
    ~LayoutTest() override {
        // The world belongs to the base fixture, which is destroyed after loader_. Clearing the
        // builder first leaves the world without one that came from a loader already gone.
        world().setSceneBuilder({});
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the whole test program.
        std::filesystem::remove_all(root_, ec);
    }
    GameObject& object(const std::string& path) {
        GameObject* o = world().findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    ui::Canvas& canvas(const std::string& path) { return *object(path).getComponent<ui::Canvas>(); }

    std::filesystem::path root_;
    std::unique_ptr<SceneLoader> loader_;
};

// The comparison is strict: 500 x 500 stays landscape, and a single unit more of height, 500 x
// 501, makes it portrait.
TEST(Orientation, TallerThanWideIsPortraitASquareIsNot) {
    const struct {
        float width, height;
        Orientation expected;
    } cases[] = {
        {1920.f, 1080.f, Orientation::Landscape}, {844.f, 390.f, Orientation::Landscape},
        {390.f, 844.f, Orientation::Portrait},    {1080.f, 1920.f, Orientation::Portrait},
        {500.f, 500.f, Orientation::Landscape},   {500.f, 501.f, Orientation::Portrait},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::orientationOf(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST_F(LayoutTest, AnElementIsPlacedByItsPortraitRectOnlyUpright) {
    const struct {
        const char* path;
        Orientation layout;
        // False when the rect gives no place for that layout. The place and size expected with it
        // are then the defaults, {0, 0} and {100, 100}, which no rect in the scene writes.
        bool placed;
        Vec2 at;
        Vec2 size;
    } cases[] = {
        {"/Menu/Both", Orientation::Landscape, true, {100, 50}, {300, 80}},
        {"/Menu/Both", Orientation::Portrait, true, {0, 700}, {900, 150}},
        // A part the portrait rect leaves out is the landscape one.
        {"/Menu/PlaceOnly", Orientation::Portrait, true, {-200, 10}, {300, 80}},
        {"/Menu/SizeOnly", Orientation::Portrait, true, {100, 50}, {500, 120}},
        // Only a portrait place: in its parent's column sideways, placed upright.
        {"/Menu/UprightOnly", Orientation::Landscape, false, {0, 0}, {100, 100}},
        {"/Menu/UprightOnly", Orientation::Portrait, true, {0, -300}, {100, 100}},
        // Scene files written before keep their one layout both ways.
        {"/Menu/Landscape", Orientation::Portrait, true, {100, 50}, {300, 80}},
        {"/Menu/Column", Orientation::Landscape, false, {0, 0}, {100, 100}},
        {"/Menu/Column", Orientation::Portrait, false, {0, 0}, {100, 100}},
    };
    for (const auto& c : cases) {
        // The layout is an argument, so one loaded scene answers for both ways up without a change
        // of screen size.
        const ui::Placement p = ui::placementOf(object(c.path).transform(), c.layout);
        const char* side = c.layout == Orientation::Portrait ? " upright" : " sideways";
        EXPECT_EQ(p.placed, c.placed) << c.path << side;
        EXPECT_EQ(p.anchoredPosition, c.at) << c.path << side;
        EXPECT_EQ(p.sizeDelta, c.size) << c.path << side;
    }
}

// A tween only writes the landscape position. Upright, the distance it has moved from the loaded
// place is added to the portrait place, so one animation serves both layouts.
TEST_F(LayoutTest, WhatATweenMovesSidewaysItMovesUpright) {
    Transform& t = object("/Menu/Both").transform();
    t.setAnchoredPosition({100.f, -850.f}); // slid 900 down, as a panel starts its slide in
    // Loaded at y 50 and now at -850, the element has moved by -900, and 700 - 900 = -200. Its x
    // has not moved, so it keeps the portrait 0 and not the landscape 100.
    EXPECT_EQ(ui::placementOf(t, Orientation::Portrait).anchoredPosition, Vec2(0.f, -200.f));
    EXPECT_EQ(ui::placementOf(t, Orientation::Landscape).anchoredPosition, Vec2(100.f, -850.f));
}

TEST_F(LayoutTest, OnlyACanvasWithAPortraitLayoutIsDrawnUpright) {
    const ui::CanvasLayout menuUpright = ui::layoutOf(canvas("/Menu"), Orientation::Portrait);
    EXPECT_EQ(menuUpright.orientation, Orientation::Portrait);
    EXPECT_EQ(menuUpright.reference, Vec2(1080.f, 1920.f));
    const ui::CanvasLayout menuSideways = ui::layoutOf(canvas("/Menu"), Orientation::Landscape);
    EXPECT_EQ(menuSideways.orientation, Orientation::Landscape);
    EXPECT_EQ(menuSideways.reference, ui::kLandscapeReference);
    // Portrait is asked for, but this canvas has no portrait reference, so both the orientation
    // and the reference fall back to landscape.
    const ui::CanvasLayout hud = ui::layoutOf(canvas("/Hud"), Orientation::Portrait);
    EXPECT_EQ(hud.orientation, Orientation::Landscape);
    EXPECT_EQ(hud.reference, ui::kLandscapeReference);

    // A side of 0 is no portrait layout.
    canvas("/Menu").setPortraitReference({1080.f, 0.f});
    EXPECT_EQ(ui::layoutOf(canvas("/Menu"), Orientation::Portrait).orientation,
              Orientation::Landscape);
}

// The steps build on one another: both canvases shown, then Menu alone, then none. Hiding Hud is
// enough to turn the answer, so inactive canvases are not counted.
TEST_F(LayoutTest, TheScreenIsUprightWhenEveryCanvasShownHasAPortraitLayout) {
    EXPECT_FALSE(ui::showsUpright(world())) << "the HUD keeps its landscape layout";
    object("/Hud").setActive(false);
    EXPECT_TRUE(ui::showsUpright(world()));
    object("/Menu").setActive(false);
    // With no canvas left the answer is false, although "every canvas shown" would hold for an
    // empty set.
    EXPECT_FALSE(ui::showsUpright(world())) << "nothing shown";
}

} // namespace
} // namespace engine::test

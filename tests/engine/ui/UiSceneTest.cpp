/*
 * Writes a JSON scene to a temporary content root, loads it through SceneLoader and then uses the
 * resulting widgets: it dumps the screen, clicks a button, moves a slider and resizes an image.
 * This checks that names in the file end up as working bindings, field values and sprite
 * references. The loader must be installed as the world's scene builder before a scene is loaded.
 */
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Widgets as a scene file sets them up, loaded from a content root in a fresh directory.
class UiSceneTest : public UiFixture {
  protected:
    // The process id and test name keep parallel runs and different tests apart. Any leftover
    // directory of the same name is removed first, so old scene files can't leak in. The base
    // constructor has already registered the widget types by the time the loader receives the
    // registry.
    UiSceneTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("pursuit-ui-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "scenes");
        loader_ = std::make_unique<SceneLoader>(registry, root_);
        world().setSceneBuilder(loader_->builder());
    }
    ~UiSceneTest() override {
        // The world comes from the base fixture and outlives loader_, so the builder is detached
        // while the loader still exists.
        world().setSceneBuilder({});
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(root_, ec);
    }

    void load(const std::string& text) {
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before the world reads it.
        std::ofstream(root_ / "scenes/menu.json", std::ios::binary) << text;
        const std::optional<std::string> error = world().loadFileNow("scenes/menu.json");
        ASSERT_FALSE(error.has_value()) << *error;
    }

    std::filesystem::path root_;
    std::unique_ptr<SceneLoader> loader_;
};

TEST_F(UiSceneTest, ASceneFileWiresButtonsSlidersAndImages) {
    // Bindings name their target either as object and component ("/Logic:ClickTarget") or as the
    // object alone ("/Logic"). The fill amount 1.7 is out of range on purpose and shows up as 1.00
    // in the dump. The Sprites object is inactive, so it isn't listed, yet its table still
    // supplies the size of "bar".
    load(R"({ "objects": [
      { "name": "Logic", "components": [ { "type": "ClickTarget" } ] },
      { "name": "Canvas",
        "components": [ { "type": "Canvas",
                          "fields": { "renderMode": "ScreenSpaceCamera", "planeDistance": 10 } } ],
        "children": [
          { "name": "Play",
            "components": [ { "type": "Image" },
                            { "type": "Button", "fields": { "onClick": [
                                { "target": "/Logic:ClickTarget", "op": "Bump" },
                                { "target": "/Logic:ClickTarget", "op": "Say", "arg": "play" } ] } } ],
            "children": [ { "name": "Label",
                            "components": [ { "type": "Text", "fields": { "text": "PLAY" } } ] } ] },
          { "name": "Music",
            "components": [ { "type": "Slider", "fields": {
                "minValue": 0, "maxValue": 2, "value": 1.5,
                "onValueChanged": [ { "target": "/Logic", "op": "Say", "arg": "moved" } ] } } ] },
          { "name": "Bar", "rect": { "sizeDelta": [10, 10] },
            "components": [ { "type": "Image", "fields": {
                "type": "Filled", "fillAmount": 1.7, "sprite": "bar" } } ] },
          { "name": "Sprites", "active": false,
            "components": [ { "type": "SpriteTable", "fields": {
                "sprites": [ { "name": "bar", "size": [300, 24] } ] } } ] } ] } ] })");
    auto& target = *world().findByPath("/Logic")->getComponent<ClickTarget>();
    EXPECT_THAT(target.words, IsEmpty()); // the scene's starting value is no change

    EXPECT_EQ(ui::renderScreen(world()), "[canvas Canvas]\n"
                                         "  [ ] PLAY\n"
                                         "  Music: 1.50 (0..2)\n"
                                         "  Bar fill 1.00\n");

    // The lookup uses the label "PLAY"; the object itself is named "Play".
    ui::Button* play = ui::findButton(world(), "PLAY");
    ASSERT_NE(play, nullptr);
    // One click runs both onClick bindings: Bump raises the count and Say records its argument.
    EXPECT_TRUE(play->click());
    EXPECT_EQ(target.clicks, 1);
    EXPECT_THAT(target.words, ElementsAre("play"));

    // The binding has a fixed argument, so Say receives "moved" and not the new value 0.25.
    world().findByPath("/Canvas/Music")->getComponent<ui::Slider>()->setValue(0.25f);
    EXPECT_THAT(target.words, ElementsAre("play", "moved"));

    GameObject& bar = *world().findByPath("/Canvas/Bar");
    // The size changes from the file's 10 by 10 to the 300 by 24 given for the sprite in the
    // table.
    bar.getComponent<ui::Image>()->setNativeSize();
    EXPECT_EQ(bar.transform().sizeDelta(), Vec2(300.f, 24.f));
}

} // namespace
} // namespace engine::test

/*
 * Starts fades, colour changes and a slider tween on live widgets, then steps frames and checks
 * where each one ends. Nothing moves until frames run, because the TweenManager added by the
 * fixture does the moving. The slider test also destroys a widget in mid-tween.
 */
#include "engine/ui/UiTweens.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::test {
namespace {

class UiTweensTest : public UiFixture {
  protected:
    // The fixture's engine gets its tween system here, before a test starts a tween.
    UiTweensTest() { engine->addSystem(std::make_unique<tween::TweenManager>(*engine)); }
};

TEST_F(UiTweensTest, WidgetFadesReachTheirEndAndKeepTheColour) {
    GameObject& panel = spawn("Panel");
    auto& image = attach<ui::Image>(panel);
    auto& text = attach<ui::Text>(spawn("Label", &panel));
    auto& group = attach<ui::CanvasGroup>(panel);
    image.color = {1.f, 0.5f, 0.25f, 1.f};
    // Linear easing makes the halfway check exact: 0.25 s of 0.5 s takes alpha from 1 to 0.5.
    ui::fadeTo(image, 0.f, 0.5f).ease(tween::Ease::Linear);
    ui::colorTo(text, Color{0.f, 1.f, 0.f, 1.f}, 0.5f);
    ui::fadeTo(group, 0.f, 0.5f).realtime();
    time().timeScale = 1.f;
    frames(15); // made between frames: it moves from the next frame on, 0.25 s in all
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    frames(30);
    EXPECT_EQ(image.color, (Color{1.f, 0.5f, 0.25f, 0.f}));
    EXPECT_EQ(text.color, (Color{0.f, 1.f, 0.f, 1.f}));
    EXPECT_EQ(group.alpha(), 0.f);
}

TEST_F(UiTweensTest, ASliderTweenNotifiesAsItMovesAndStopsWithTheWidget) {
    GameObject& bar = spawn("Volume");
    auto& slider = attach<ui::Slider>(bar);
    auto& target = attach<ClickTarget>(spawn("Target"));
    slider.onValueChanged.bindings.push_back(bind(target, "Take"));
    ui::valueTo(slider, 1.f, 0.25f);
    frames(20);
    EXPECT_EQ(slider.value(), 1.f);
    ASSERT_FALSE(target.values.empty());
    EXPECT_EQ(target.values.back(), 1.f);

    ui::valueTo(slider, 0.f, 1.f);
    frames(5);
    world().destroy(bar);
    frames(60); // the tween dies with its object: nothing dangles, nothing more arrives
    // At one report a frame the first tween gives at most 20 values and the second 5. A tween that
    // outlived its slider would add dozens more and pass 30.
    EXPECT_LT(target.values.size(), 30u);
}

} // namespace
} // namespace engine::test

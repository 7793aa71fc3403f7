#include "game/menus/AssetsLoadingScript.h"
#include "engine/loop/Services.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "tests/support/DeviceRun.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::ui::Image;
using game::AssetsLoadingScript;

// The loading screen on its own in a scene, with the main menu as build index 1.
class AssetsLoadingScriptTest : public ::test::DeviceRun {
  protected:
    AssetsLoadingScriptTest() : DeviceRun({&game::registerGameTypes}) {
        startRun();
        engine->world().setBuildTable({"startup", "menu"});
        engine->world().setSceneBuilder(
            [this](engine::World& w, engine::Scene& s,
                   const std::string& file) -> std::optional<std::string> {
                if (file == "menu")
                    menuLoads++;
                else
                    build(w, s);
                return std::nullopt;
            });
        engine->world().loadFileNow("startup");
    }

    void build(engine::World& w, engine::Scene& s) {
        engine::GameObject& bar = w.createUnbuilt("Bar", nullptr, &s);
        image = bar.addComponent<Image>();
        image->setFillAmount(startFill);
        engine::GameObject& screen = w.createUnbuilt("Loading", nullptr, &s);
        script = screen.addComponent<AssetsLoadingScript>();
        script->FillBar = engine::Ref<Image>(image);
    }

    // Runs frames until the main menu is requested; returns the game time it took.
    double secondsUntilMenu(int limit = 2000) {
        for (int i = 0; i < limit && menuLoads == 0; ++i)
            engine->frame();
        return engine->time().time;
    }

    float startFill = 0.f;
    Image* image = nullptr;
    AssetsLoadingScript* script = nullptr;
    int menuLoads = 0;
};

TEST_F(AssetsLoadingScriptTest, AnEmptyBarIsFullOnTheTwoHundredAndTwentyThirdStep) {
    // Stepped by hand: 222 steps leave it just short of full, the 223rd fills it.
    script->FillBar->setFillAmount(0.f);
    for (int i = 0; i < 222; ++i)
        script->barset();
    EXPECT_LT(image->fillAmount(), 1.f);
    EXPECT_FALSE(engine->world().hasPendingLoad());
    script->barset();
    EXPECT_EQ(image->fillAmount(), 1.f);
    EXPECT_TRUE(engine->world().hasPendingLoad());
}

TEST_F(AssetsLoadingScriptTest, TheMenuOpensAboutTwoPointSevenSecondsAfterTheSceneStarts) {
    const double t = secondsUntilMenu();
    EXPECT_EQ(menuLoads, 1);
    // 0.5 s pause plus 223 steps of 0.01 s; up to three frames more: the script starts in the
    // first frame, each wait ends on a frame, and the load happens at the start of the next.
    EXPECT_NEAR(t, 2.73 + 1.5 / 60.0, 1.5 / 60.0);
}

TEST_F(AssetsLoadingScriptTest, TheWholeScreenFollowsTheTimeScale) {
    engine->time().timeScale = 2.f;
    const double gameSeconds = secondsUntilMenu();
    // The same game time (frames are 1/30 s of it now), in half the real time.
    EXPECT_NEAR(gameSeconds, 2.73 + 1.5 / 30.0, 1.5 / 30.0);
    EXPECT_NEAR(engine->time().realtime, gameSeconds / 2.0, 1e-9);
}

TEST_F(AssetsLoadingScriptTest, APartlyFilledBarIsFullSoonerBySteps) {
    // Restart the scene with the bar half full: 112 steps of 0.0045 fill the other half.
    startFill = 0.5f;
    engine->world().loadFileNow("startup");
    const double t = secondsUntilMenu();
    EXPECT_NEAR(t, 0.5 + 112 * 0.01 + 1.5 / 60.0, 1.5 / 60.0);
}

} // namespace

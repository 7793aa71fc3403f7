// The coin marker's flight to the counter and the coin burst, on fixture scenes with their
// templates (tests/data/scenes/coins_*.json).
#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "game/presentation/CoinAnimationManager.h"
#include "game/presentation/CurrencyTweener.h"
#include "tests/game/presentation/PresentationFixture.h"

#include <vector>

namespace {

using engine::GameObject;
using game::CoinAnimationManager;

// Loads small scenes from data files and follows coins from where they appear to where they land.
// One set of tests spawns markers through the manager, which is looked up through its static
// instance, and compares start points on two kinds of canvas. The last one fires a burst from a
// pool that grows with each call. Positions are read directly from the transforms after stepping a
// known number of frames or seconds.
class CoinAnimationTest : public test::PresentationFixture {
  protected:
    CoinAnimationTest() : loader(registry, PURSUIT_TEST_DATA "/scenes") {
        engine->world().setSceneBuilder(loader.builder());
    }
    // The loader is a member of this class and is destroyed before the base class, which holds the
    // engine. Shutting the engine down here ends its work while the loader that supplied the scene
    // builder still exists.
    ~CoinAnimationTest() override { engine->shutdown(); }

    // Returns void because a fatal gtest assertion can be used only in a function that returns
    // nothing.
    void open(const char* file) {
        auto error = world().loadFileNow(file);
        ASSERT_FALSE(error.has_value()) << *error;
    }
    // Looks the instance up at each call instead of keeping it, so after another scene is opened
    // it gives the manager that is current then.
    CoinAnimationManager& manager() { return *CoinAnimationManager::instance().get(); }
    std::vector<GameObject*> markers() {
        std::vector<GameObject*> out;
        for (const auto& c : manager().gameObject().children())
            out.push_back(c.get());
        return out;
    }

    engine::SceneLoader loader;
};

} // namespace

TEST_F(CoinAnimationTest, AMarkerOnAWorldCanvasStartsAtThePositionGivenAndLandsHidden) {
    open("coins_world.json");
    manager().SpawnCoins({40.f, 30.f, 0.f});
    EXPECT_EQ(manager().finalPos, engine::Vec3(40.f, 30.f, 0.f));
    ASSERT_EQ(markers().size(), 1u) << "made on the canvas, then moved under the manager";
    GameObject& marker = *markers()[0];
    // The manager stands at (10, 10): the flight starts 30, 20 away from it.
    EXPECT_EQ(marker.transform().anchoredPosition(), engine::Vec2(30.f, 20.f));
    // The flight lasts between half a second and one second: at 0.5 s the marker is still on its
    // way, and at 1.0 s it rests at (0, 0), the manager's own place.
    seconds(0.5);
    EXPECT_TRUE(marker.activeSelf());
    EXPECT_NE(marker.transform().anchoredPosition(), engine::Vec2(0.f));
    seconds(0.5);
    EXPECT_EQ(marker.transform().anchoredPosition(), engine::Vec2(0.f));
    EXPECT_FALSE(marker.activeSelf()) << "hidden, not destroyed";
    // A count of two shows that the hidden marker is not used again: another spawn adds a new
    // child.
    manager().SpawnCoins({0.f, 0.f, 0.f});
    EXPECT_EQ(markers().size(), 2u);
}

TEST_F(CoinAnimationTest, OnAScreenCanvasTheMarkerStartsAtTheTouchNotAtTheButton) {
    open("coins_screen.json");
    // The pointer is put well away from the (40, 30) passed below, so the expected (200, 120) can
    // come only from the pointer.
    engine::runSystem<engine::input::InputSystem>()->setPointerPosition({200.f, 120.f});
    manager().SpawnCoins({40.f, 30.f, 0.f});
    EXPECT_EQ(manager().finalPos, engine::Vec3(200.f, 120.f, 0.f));
}

TEST_F(CoinAnimationTest, TheLastManagerCreatedIsTheInstanceAndMarkersFlyInGameTime) {
    open("coins_world.json");
    CoinAnimationManager* first = &manager();
    open("coins_screen.json");
    EXPECT_NE(&manager(), first);
    slowDown(0.f);
    manager().SpawnCoins({});
    // Twice the time in which a marker lands in the world canvas test, so still being active comes
    // from the pause and not from a flight in progress.
    seconds(2);
    EXPECT_TRUE(markers()[0]->activeSelf()) << "game time: the flight waits while paused";
}

TEST_F(CoinAnimationTest, ABurstFliesEveryCoinMadeSoFarOneAFrameAfterASecond) {
    open("coins_world.json");
    auto* burst = world().findByPath("/Canvas/Burst")->getComponent<game::CurrencyTweener>();
    ASSERT_NE(burst, nullptr);
    burst->AddCurrency();
    ASSERT_EQ(burst->currencyPool.size(), 3u);
    EXPECT_EQ(burst->gameObject().childCount(), 3u);
    EXPECT_EQ(log.lines().back().text, "(50.00, 60.00)") << "the target's anchored position";
    seconds(1);
    // The third coin is the last in line. One frame after the opening second it must still be at
    // its start, while a burst that released all the coins together would have moved it.
    const engine::Vec3 start = burst->currencyPool[2]->transform().position();
    frames(1);
    EXPECT_EQ(burst->currencyPool[2]->transform().position(), start) << "one coin a frame";
    seconds(1);
    for (const auto& coin : burst->currencyPool)
        EXPECT_EQ(coin->transform().position(), engine::Vec3(50.f, 60.f, 0.f));
    // Three more coins join the three that have landed, so the pool goes from 3 to 6 and nothing
    // is removed between bursts.
    burst->AddCurrency();
    EXPECT_EQ(burst->currencyPool.size(), 6u) << "the earlier coins fly again with the new";
}

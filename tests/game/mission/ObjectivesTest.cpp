// The mission objects that report objectives and losses: parking bays, civilians and their
// coins, the tutorial's panels and the enemy vehicle waves.
#include "engine/physics/PrimitiveColliders.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelData.h"
#include "game/mission/CharacterAnimScript.h"
#include "game/mission/CoinPicker.h"
#include "game/mission/GameTutorial.h"
#include "game/mission/LevelsScript.h"
#include "game/mission/VehicleParking_Handler.h"
#include "game/state/GameData.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/PlayerCharacter.h"
#include "tests/game/mission/MissionObjectsFixture.h"

#include <vector>

namespace test {
namespace {

using game::GameManager;
using game::LevelManager;

// ------------------------------------------------------------------------------ parking

class ParkingTest : public MissionObjectsFixture {
  protected:
    // Chapter index 1, level 4: stages Car, Shooter; 3 objectives. The fill indicator is an
    // image under the HUD.
    LevelManager& level() {
        // The scene has to be loaded first: the HUD and the car are looked up in it by path and
        // used without a null check.
        LevelManager& lm = load(1, 4);
        engine::GameObject& fill = spawn("Fill", engine::Vec3(0.f), at("/Hud"));
        fill.addComponent<engine::ui::Image>()->setFillAmount(0.f);
        // One indicator serves the whole level, so bays made later in the same test fill the same
        // image.
        lm.parkingFiller = engine::Ref<engine::GameObject>(fill);
        engine::GameObject& car = *at("/Cars/Car1");
        car.setTag("Player");
        car.addComponent<engine::Rigidbody>();
        car.addComponent<kits::vehicles::CarController>();
        // carCollider() returns what is added here, so a test calls level() before it touches the
        // car's collider.
        car.addComponent<engine::BoxCollider>();
        return lm;
    }
    float fill() { return at("/Hud/Fill")->getComponent<engine::ui::Image>()->fillAmount(); }
    // A bay object holding its trigger.
    game::VehicleParking_Handler& bay(const std::string& name, bool final) {
        // The handler sits on the child "Zone", not on the bay object. Tests find the bay by its
        // root path, as "/Bay", while handler.gameObject() is the zone. The distinction matters
        // when checking which of the two is switched off.
        engine::GameObject& b = spawn(name, engine::Vec3(0.f, 0.f, 40.f));
        engine::GameObject& zone = spawn("Zone", engine::Vec3(0.f, 0.f, 40.f), &b);
        zone.addComponent<engine::BoxCollider>()->isTrigger = true;
        auto* handler = zone.addComponent<game::VehicleParking_Handler>();
        handler->isFinal = final;
        return *handler;
    }
    engine::Collider& carCollider() { return *at("/Cars/Car1")->getComponent<engine::Collider>(); }
};

// Each stay adds half: 0 to 0.5, then 0.5 to 1. Reaching 1 does not complete the bay yet; the next
// stay finds the indicator full, sets `once` and empties it. Leaving early puts the indicator back
// to 0, so halves from separate visits do not add up.
TEST_F(ParkingTest, TheFillTakesTwoStaysAndTheThirdCompletesTheFinalBay) {
    LevelManager& lm = level();
    // `final` is a plain variable name here; C++ gives the word its special meaning only in class
    // and virtual function declarations.
    game::VehicleParking_Handler& final = bay("Bay", true);
    // The trigger callbacks are called by hand, so one call is exactly one stay, whatever the
    // physics step would deliver.
    final.onTriggerStay(carCollider());
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    final.onTriggerExit(carCollider());
    EXPECT_FLOAT_EQ(fill(), 0.f) << "a single step and out leaves it empty";
    final.onTriggerStay(carCollider());
    final.onTriggerStay(carCollider());
    EXPECT_FLOAT_EQ(fill(), 1.f);
    EXPECT_FALSE(final.once);
    final.onTriggerStay(carCollider());
    EXPECT_TRUE(final.once);
    EXPECT_EQ(status(), "Parked");
    // One of the level's 3 objectives is taken off, 3 to 2, which leaves the level unfinished by
    // count.
    EXPECT_EQ(lm.Objectives, 2);
    final.onTriggerStay(carCollider());
    EXPECT_FLOAT_EQ(fill(), 0.f) << "stays after completion change nothing";
    // Taken before the frames run, because a hand-over would start only in a frame after the
    // completion.
    const int stage = lm.currentPlayerID;
    engine->frame();
    engine->frame();
    EXPECT_EQ(lm.currentPlayerID, stage) << "a final bay never moves the level on";
    EXPECT_FALSE(at("/Bay")->activeSelf());
    // "Parked" with objectives left: the failure jingle, then the result runs as a win.
    runFor(2.1);
    EXPECT_TRUE(at("/Dialogs/Complete")->activeSelf());
}

TEST_F(ParkingTest, OnlyAcceptedCollidersFillAndASecondBayShareTheOneIndicator) {
    level();
    engine::GameObject& bike = spawn("Bike", engine::Vec3(0.f, 0.f, 40.f));
    bike.setTag("Bike");
    auto* bikeCollider = bike.addComponent<engine::BoxCollider>();
    game::VehicleParking_Handler& first = bay("First", false);
    game::VehicleParking_Handler& second = bay("Second", false);
    // The collider is refused by what it belongs to, not by where it is: the same bike is accepted
    // three lines on, once the flag is set.
    first.onTriggerStay(*bikeCollider);
    EXPECT_FLOAT_EQ(fill(), 0.f) << "a bike counts only where carParking is set";
    first.carParking = second.carParking = true;
    first.onTriggerStay(*bikeCollider);
    EXPECT_FLOAT_EQ(fill(), 0.5f);
    // Entering the second bay while the fill runs: both add to the same indicator, and the
    // bay that finds it full completes; the first is left as it was.
    second.onTriggerStay(*bikeCollider);
    second.onTriggerStay(*bikeCollider);
    EXPECT_TRUE(second.once);
    EXPECT_FALSE(first.once);
    // Trace of the shared indicator: first 0.5, second 1, second completes and empties it to 0,
    // first 0.5 again. Had it stayed full, this stay would have completed the first bay too.
    first.onTriggerStay(*bikeCollider);
    EXPECT_FALSE(first.once) << "the completion emptied the indicator";
    EXPECT_FLOAT_EQ(fill(), 0.5f);
}

// The hand-over copies the parked car's place and heading to the level's spawn point, where the
// next stage begins. Pitch and roll are dropped, so (10, 30, 5) becomes (0, 30, 0) and a car
// parked on a slope does not tilt the player.
TEST_F(ParkingTest, ANonFinalBayMovesTheLevelOnAtTheParkedHeadingWithNoPitch) {
    LevelManager& lm = level();
    // A fresh object stands in as the spawn point, so the pose read back below can only have come
    // from the hand-over.
    lm.currentLevel->SpawnPoint = engine::Ref<engine::GameObject>(spawn("Spawn"));
    engine::GameObject& car = *at("/Cars/Car1");
    car.transform().setPosition(engine::Vec3(3.f, -55.5f, 41.f));
    car.transform().setEulerAngles(engine::Vec3(10.f, 30.f, 5.f));
    game::VehicleParking_Handler& first = bay("First", false);
    game::VehicleParking_Handler& second = bay("Second", true);
    // The bay object itself is switched off, not its zone, since nextBay refers to the bay object.
    at("/Second")->setActive(false);
    first.nextBay = engine::Ref<engine::GameObject>(*at("/Second"));
    // Two stays fill the indicator and the third completes the bay.
    for (int i = 0; i < 3; ++i)
        first.onTriggerStay(carCollider());
    EXPECT_EQ(lm.Objectives, 2);
    EXPECT_FALSE(at("/Second")->activeSelf()) << "the next bay waits for the hand-over";
    engine->frame(); // one frame, then the fade and the 0.4 s before the next stage
    // The car is held still from here, so it cannot roll off between parking and the change of
    // stage.
    EXPECT_TRUE(car.getComponent<engine::Rigidbody>()->isKinematic);
    runForReal(0.45);
    // The level's stages are Car, then Shooter, so moving on by one gives Shooter.
    EXPECT_EQ(lm.playerType, game::PlayerType::Shooter);
    const engine::GameObject& spawnPoint = *lm.currentLevel->SpawnPoint;
    EXPECT_NEAR(spawnPoint.transform().position().x, 3.f, 1e-4f);
    EXPECT_NEAR(spawnPoint.transform().position().z, 41.f, 1e-4f);
    const engine::Vec3 e = spawnPoint.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_NEAR(e.y, 30.f, 1e-3f);
    EXPECT_NEAR(e.z, 0.f, 1e-3f);
    EXPECT_FALSE(at("/First")->activeSelf());
    EXPECT_TRUE(at("/Second")->activeSelf()) << "the next bay comes on with the next stage";
    EXPECT_FALSE(second.once);
}

TEST_F(ParkingTest, AnAIBayStopsTheFirstAICarAndSwitchesItselfOff) {
    level();
    engine::GameObject& truck = vehicle("Truck", engine::Vec3(0.f, 0.f, 40.f));
    auto* collider = truck.addComponent<engine::BoxCollider>();
    game::VehicleParking_Handler& arrival = bay("Arrival", false);
    // With isAI set, a single enter is enough: no stays, no filling. The truck has no player's tag
    // set here either.
    arrival.isAI = true;
    arrival.onTriggerEnter(*collider);
    EXPECT_TRUE(frozen(truck));
    EXPECT_TRUE(truck.getComponent<kits::minimap::MinimapMarker>()->hidden());
    // The zone that holds the handler goes off here, whereas a completed player's bay switches off
    // its parent object.
    EXPECT_FALSE(arrival.gameObject().activeSelf());
}

// ---------------------------------------------------------------------------- civilians

class CivilianTest : public MissionObjectsFixture {
  protected:
    game::CharacterAnimScript& civilian(const std::string& name, bool instantFail = false) {
        engine::GameObject& c = spawn(name, engine::Vec3(5.f, 0.f, 5.f));
        auto* script = c.addComponent<game::CharacterAnimScript>();
        script->instantFail = instantFail;
        return *script;
    }
    // Goes through the shooter kit's own damage call, and one hit of 10 is enough to kill a
    // civilian in these tests.
    void shoot(game::CharacterAnimScript& c) { kits::shooter::applyHit(c.gameObject(), 10.f, {}); }
};

TEST_F(CivilianTest, TheThirdCasualtyOfAStoryLevelLosesItTwoAndAHalfSecondsLater) {
    LevelManager& lm = load(0, 1);
    std::vector<game::CharacterAnimScript*> walkers;
    for (const char* name : {"C1", "C2", "C3"})
        walkers.push_back(&civilian(name));
    shoot(*walkers[0]);
    // A second hit during the death must leave the count alone, or the next victim would already
    // be the third.
    shoot(*walkers[0]); // dying already: not counted twice
    shoot(*walkers[1]);
    EXPECT_EQ(lm.civilainCasualityCount, 2);
    // Longer than the 2.5 s delay of a loss, so one wrongly started by the second casualty would
    // have shown by now.
    runFor(2.6);
    EXPECT_EQ(status(), "");
    shoot(*walkers[2]);
    // 2.4 s falls short of the 2.5 s delay and 2.4 + 0.15 = 2.55 s is past it, which pins the loss
    // between the two.
    runFor(2.4);
    EXPECT_EQ(status(), "");
    runFor(0.15);
    EXPECT_EQ(status(), "Loose");
    EXPECT_TRUE(lm.iscomplete);
}

TEST_F(CivilianTest, AnInstantFailCivilianLosesOnItsFirstDeathExceptInFreePlay) {
    load(0, 1);
    shoot(civilian("Witness", true));
    runFor(2.55);
    EXPECT_EQ(status(), "Loose");

    // The status is expected empty further down, so this load must also clear the "Loose" left by
    // the first half.
    LevelManager& free = load(3, 1);
    game::CharacterAnimScript& w = civilian("Witness", true);
    for (const char* name : {"C1", "C2", "C3"})
        shoot(civilian(name));
    // Fourth casualty and an instant-fail one: in a story level either rule would have lost the
    // level by now.
    shoot(w);
    runFor(2.6);
    EXPECT_EQ(status(), "");
    EXPECT_EQ(free.civilainCasualityCount, 4);
    EXPECT_EQ(free.enemyCount->text, "4") << "in free play the casualties are the score";
}

TEST_F(CivilianTest, AVehicleKillsACivilianButThePlayerOnFootDoesNot) {
    LevelManager& lm = load(0, 1);
    game::CharacterAnimScript& c = civilian("C1");
    // The car in the parking tests has the "Player" tag as well, so the tag alone cannot tell a
    // vehicle from a walker. This object also carries a PlayerCharacter.
    engine::GameObject& onFoot = spawn("OnFoot");
    onFoot.setTag("Player");
    onFoot.addComponent<kits::shooter::PlayerCharacter>();
    c.onTriggerEnter(*onFoot.addComponent<engine::BoxCollider>());
    EXPECT_EQ(lm.civilainCasualityCount, 0);
    engine::GameObject& bike = spawn("Bike");
    bike.setTag("Bike");
    auto* bikeCollider = bike.addComponent<engine::BoxCollider>();
    c.onTriggerEnter(*bikeCollider);
    c.onTriggerEnter(*bikeCollider);
    // Run over twice and then shot, the civilian still adds a single casualty: the ways of dying
    // share one guard.
    shoot(c);
    EXPECT_EQ(lm.civilainCasualityCount, 1);
}

// The civilian vanishes about 2.5 s after the hit, and the wait for its return starts there. The
// checks fall at about 0.05 + 8.9 = 8.95 s, just before the earliest return, and at 8.95 + 9.2 =
// 18.15 s, just after the latest, so they hold for whatever wait is drawn.
TEST_F(CivilianTest, ADeadCivilianVanishesAndWalksBackNineToEighteenSecondsLater) {
    load(3, 1);
    game::CharacterAnimScript& c = civilian("C1");
    auto* look = c.gameObject().addComponent<engine::render::Renderer>();
    shoot(c);
    runFor(2.55);
    EXPECT_FALSE(look->enabled());
    EXPECT_TRUE(c.deathOnce);
    runForReal(8.9);
    EXPECT_FALSE(look->enabled());
    runForReal(9.2);
    EXPECT_TRUE(look->enabled());
    // The flags must be down again, or the returned civilian could not be counted as a new
    // casualty.
    EXPECT_FALSE(c.deathOnce);
    EXPECT_FALSE(c.once);
}

TEST_F(CivilianTest, ACoinTouchedTwiceCountsOnceAndOneLeftAloneGoesAfterFifteenSeconds) {
    LevelManager& lm = load(3, 1);
    // A known balance to start from, so the 20 of one coin reads as 120.
    game::GameData::setCoins(100);
    engine::GameObject& coin = spawn("Coin");
    coin.addComponent<engine::SphereCollider>()->isTrigger = true;
    auto* picker = coin.addComponent<game::CoinPicker>();
    engine::GameObject& player = spawn("Runner");
    player.setTag("Player");
    auto* body = player.addComponent<engine::BoxCollider>();
    picker->onTriggerEnter(*body);
    picker->onTriggerEnter(*body);
    EXPECT_FALSE(coin.activeSelf());
    // The coin object goes off at once, but the money is paid after a travel time, which this wait
    // covers.
    runFor(1.1);
    EXPECT_EQ(game::GameData::Coins(), 120);
    EXPECT_EQ(lm.collectedCoins, 20);

    engine::GameObject& left = spawn("Left");
    // No collider is needed, as this coin is not touched; only its lifetime is tested.
    left.addComponent<game::CoinPicker>();
    runFor(14.9);
    EXPECT_NE(at("/Left"), nullptr);
    runFor(0.2);
    // Lookups by path also find switched-off objects, so a null here means the coin was removed,
    // not just hidden.
    EXPECT_EQ(at("/Left"), nullptr);
}

TEST_F(CivilianTest, APickedUpCoinIsSwitchedOffAndStillRemovedOnTime) {
    load(3, 1);
    engine::GameObject& coin = spawn("Picked");
    auto* picker = coin.addComponent<game::CoinPicker>();
    engine::GameObject& player = spawn("Runner");
    player.setTag("Player");
    // The pick-up comes 5 s into the coin's life: 5 + 9.9 = 14.9 s is still inside the fifteen,
    // and 0.2 s more is past them. Counted from the pick-up, the coin would last until 20 s.
    runFor(5.0);
    picker->onTriggerEnter(*player.addComponent<engine::BoxCollider>());
    ASSERT_FALSE(coin.activeSelf());
    // Once the object is removed the `coin` reference dangles, while a Ref turns false, so the
    // checks below use the Ref.
    const engine::Ref<engine::GameObject> picked(coin);
    runFor(9.9);
    EXPECT_TRUE(picked) << "fifteen seconds from its enabling, not from the pick-up";
    runFor(0.2);
    EXPECT_FALSE(picked) << "no switched-off coin stays for the rest of the level";
}

TEST_F(CivilianTest, ACoinStillTravellingWhenTheSceneGoesIsPaid) {
    LevelManager& lm = load(3, 1);
    game::GameData::setCoins(100);
    // Starts the payment of one coin directly, without a coin object in the scene.
    lm.UpdateCoins();
    runFor(0.5);
    world().shutdown(); // the scene unloads mid-travel
    engine->frame();
    // The balance is read from GameData, which has to outlast the scene that was paying into it.
    EXPECT_EQ(game::GameData::Coins(), 120);
}

TEST_F(CivilianTest, ACoinStillTravellingWhenTheLevelIsDecidedIsPaidBeforeThePanel) {
    LevelManager& lm = load(2, 1);
    game::GameData::setCoins(100);
    lm.Objectives = 0;
    lm.OnLevelCheck(false);
    // The panel comes about 2 s after the decision: the coin is taken at 1.5 s and the panel is
    // looked for at 2.1 s.
    runFor(1.5);
    lm.UpdateCoins(); // picked up just before the panel
    runFor(0.6);
    EXPECT_TRUE(at("/Dialogs/Complete")->activeSelf());
    runForReal(2.0);
    // A coin lost to the panel would leave the total at 600 instead of 620.
    EXPECT_EQ(game::GameData::Coins(), 100 + 20 + 500);
}

// ----------------------------------------------------------------------------- tutorial

class TutorialTest : public MissionObjectsFixture {
  protected:
    // Panels are numbered from 1, both in their names and in ShowInstruction, while the
    // Instruction list counts from 0: Panel1 is Instruction[0].
    game::GameTutorial& tutorial(int panels) {
        engine::GameObject& t = spawn("Tutorial");
        engine::GameObject& frame = spawn("Frame", engine::Vec3(0.f), &t);
        frame.setActive(false);
        auto* script = t.addComponent<game::GameTutorial>();
        script->MsgPanel = engine::Ref<engine::GameObject>(frame);
        for (int i = 1; i <= panels; ++i) {
            engine::GameObject& p = spawn("Panel" + std::to_string(i), engine::Vec3(0.f), &t);
            p.setActive(false);
            script->Instruction.emplace_back(p);
        }
        // The frame must come last: the script's start shows the first panel and the frame, so
        // both have to be assigned by then.
        engine->frame(); // its start
        return *script;
    }
    bool showing(int panel) { return at("/Tutorial/Panel" + std::to_string(panel))->activeSelf(); }
};

TEST_F(TutorialTest, PanelsGoOneByOneAndTheLastReportsTheObjectiveOnce) {
    LevelManager& lm = load(0, 1);
    // Overrides the loaded level's own count, so the single report takes it to 0 and completes the
    // level.
    lm.Objectives = 1; // a tutorial's one objective
    game::GameTutorial& t = tutorial(3);
    EXPECT_TRUE(showing(1));
    EXPECT_TRUE(at("/Tutorial/Frame")->activeSelf());
    t.ShowInstruction(2); // not the panel showing
    EXPECT_TRUE(showing(1));
    engine->time().timeScale = 0.0001f;
    t.ShowInstruction(1);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.f) << "acknowledging restores normal speed";
    EXPECT_FALSE(showing(1));
    // The panel is already hidden, so this press must neither skip a panel nor restart the 3 s
    // pause: 2.9 s is before its end, 3.05 s after.
    t.ShowInstruction(1); // pressed twice during the pause
    runFor(2.9);
    EXPECT_FALSE(showing(2));
    runFor(0.15);
    EXPECT_TRUE(showing(2));
    t.ShowInstruction(2);
    t.ShowInstruction(2);
    runFor(3.05);
    t.ShowInstruction(3);
    t.ShowInstruction(3);
    // The last panel has the same 3 s pause before its report, so the objective still stands at
    // 2.9 s.
    runFor(2.9);
    EXPECT_EQ(lm.Objectives, 1);
    runFor(0.15);
    EXPECT_EQ(lm.Objectives, 0);
    EXPECT_TRUE(lm.iscomplete);
    // Leaves time for a second report from the double press to arrive, which would change the
    // count again.
    runFor(1.0);
    EXPECT_EQ(lm.Objectives, 0) << "reported exactly once";
}

// -------------------------------------------------------------------------------- waves

class WavesTest : public MissionObjectsFixture {
  protected:
    // Builds the waves switched off and without vehicles; a test plays the kills by lowering
    // counter(). The script starts with the next frame, so its other fields are set between this
    // call and that frame.
    game::LevelsScript& waves(std::vector<int> counts) {
        engine::GameObject& holder = spawn("Waves");
        auto* script = holder.addComponent<game::LevelsScript>();
        for (std::size_t i = 0; i < counts.size(); ++i) {
            engine::GameObject& w =
                spawn("Wave" + std::to_string(i + 1), engine::Vec3(0.f), &holder);
            w.setActive(false);
            // The number beside each wave is how many vehicles must go: it is loaded into
            // counter() when the wave comes on.
            script->cars.push_back({engine::Ref<engine::GameObject>(w), counts[i]});
        }
        engine::GameObject& panel = spawn("Instruction", engine::Vec3(0.f), &holder);
        panel.setActive(false);
        spawn("Line", engine::Vec3(0.f), &panel).addComponent<engine::ui::Text>();
        script->CarLevelInstruction = engine::Ref<engine::GameObject>(panel);
        return *script;
    }
    bool on(int wave) { return at("/Waves/Wave" + std::to_string(wave))->activeSelf(); }
    // Returned by reference so that a test can count vehicles off.
    int& counter() { return GameManager::Instance().CarObjectives; }
    std::string line() {
        return at("/Waves/Instruction/Line")->getComponent<engine::ui::Text>()->text;
    }
};

TEST_F(WavesTest, ClearedWavesGiveWayAndOnlyTheLastOneWins) {
    LevelManager& lm = load(2, 1);
    lm.Instruction = {"First text.", "Second text."};
    // The index of the next text to show: 1 gives "Second text." for wave 2, then it wraps to 0
    // and wave 3 gets "First text.".
    GameManager::Instance().InstructionCount = 1;
    waves({2, 0, 1});
    engine->frame();
    EXPECT_TRUE(on(1));
    EXPECT_EQ(counter(), 2);
    counter() -= 2;
    engine->frame();
    EXPECT_TRUE(on(2));
    EXPECT_EQ(line(), "Second text.");
    engine->frame(); // a wave of 0 is skipped on the next frame
    EXPECT_TRUE(on(3));
    EXPECT_EQ(line(), "First text.") << "the texts cycle";
    EXPECT_FALSE(lm.iscomplete);
    runFor(5.05);
    EXPECT_FALSE(on(1));
    EXPECT_FALSE(on(2));
    EXPECT_TRUE(on(3));
    // Two waves are over and the count is still the level's own 4: an intermediate wave reports no
    // objective.
    EXPECT_EQ(lm.Objectives, 4);
    --counter();
    engine->frame();
    // The last wave settles all 4 objectives at once rather than taking off one.
    EXPECT_EQ(lm.Objectives, 0);
    EXPECT_TRUE(lm.iscomplete);
}

TEST_F(WavesTest, TheBusStandsUntilPlayBeginsAndIsReleasedAtEveryWaveChange) {
    load(2, 1);
    // Set before the script's first frame, so it starts with play not yet begun.
    GameManager::Instance().isgamestart = false;
    engine::GameObject& bus = vehicle("Bus", engine::Vec3(0.f));
    game::LevelsScript& script = waves({1, 1});
    script.isBusLevel = true;
    script.Bus = engine::Ref<engine::GameObject>(bus);
    engine->frame();
    runFor(3.0);
    EXPECT_TRUE(frozen(bus));
    GameManager::Instance().isgamestart = true;
    // The release comes about half a second after play begins: still held at 0.45 s, free by 0.55
    // s. The 3 s before the start did not count.
    runFor(0.45);
    EXPECT_TRUE(frozen(bus));
    runFor(0.1);
    EXPECT_FALSE(frozen(bus));
    bus.getComponent<engine::Rigidbody>()->isKinematic = true; // an enemy caught it
    // The first wave's one vehicle, 1 to 0, so the next frame changes to the second wave.
    --counter();
    engine->frame();
    EXPECT_FALSE(bus.getComponent<engine::Rigidbody>()->isKinematic);
}

} // namespace
} // namespace test

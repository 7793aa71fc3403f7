// The pursuit objects: the catch, the stop and the riders waking; the helicopter's hit points.
#include "game/mission/CheckDistance.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/StartEnemy.h"
#include "game/mission/StopCar.h"
#include "kits/shooter/Damage.h"
#include "kits/shooter/EnemyAI.h"
#include "kits/shooter/EnemyCharacter.h"
#include "tests/game/mission/MissionObjectsFixture.h"

#include <vector>

namespace test {
namespace {

using game::CheckDistance;
using game::EnemyVehicalType;

// Places enemy vehicles, their riders and a helicopter in a loaded level, then drives them by
// setting positions and advancing frames. The approach tests share one pattern: start with the
// target out of range, move it inside the trigger distance, step a frame and watch which delayed
// effects follow. State is read back through scene paths, component flags and the level's
// objective counters. Setup order matters, because van() itself runs a frame: the player has to be
// far away before it is called, or the chase could end during setup.
class PursuitTest : public MissionObjectsFixture {
  protected:
    // An enemy van 100 units ahead with two riders under "Gangsters", off and not fighting.
    CheckDistance& van(EnemyVehicalType kind = EnemyVehicalType::Car) {
        engine::GameObject& v = vehicle("Van", engine::Vec3(0.f, 0.f, 100.f));
        engine::GameObject& gangsters = spawn("Gangsters", engine::Vec3(0.f, 0.f, 100.f), &v);
        for (const char* name : {"Rider1", "Rider2"}) {
            engine::GameObject& rider = spawn(name, engine::Vec3(0.f, 0.f, 100.f), &gangsters);
            // Both components are off and the object is inactive, so ridersFighting() reports true
            // only once all three have been switched on.
            rider.addComponent<kits::shooter::EnemyCharacter>()->setEnabled(false);
            rider.addComponent<kits::shooter::EnemyAI>()->setEnabled(false);
            rider.setActive(false);
        }
        auto* chase = v.addComponent<CheckDistance>();
        // The kind and the player are assigned before the frame below, so the component's first
        // frame already runs with both set.
        chase->m_VehicalType = kind;
        chase->Player = engine::Ref<engine::GameObject>(*at("/Player/PlayerMain"));
        engine->frame(); // its start
        return *chase;
    }
    void playerAt(float z) {
        at("/Player/PlayerMain")->transform().setPosition(engine::Vec3(0.f, 0.f, z));
    }
    // Gives one entry per rider, Rider1 first. A rider counts as fighting when it is active in the
    // hierarchy and both its character and its AI are enabled. Call it after van(), since the
    // looked-up objects are used directly.
    std::vector<bool> ridersFighting() {
        std::vector<bool> out;
        for (const char* path : {"/Van/Gangsters/Rider1", "/Van/Gangsters/Rider2"}) {
            engine::GameObject* r = at(path);
            out.push_back(r->activeInHierarchy() &&
                          r->getComponent<kits::shooter::EnemyCharacter>()->enabled() &&
                          r->getComponent<kits::shooter::EnemyAI>()->enabled());
        }
        return out;
    }
};

TEST_F(PursuitTest, TheChaseEndsStrictlyWithinTheCatchDistance) {
    struct Case {
        const char* name;
        float playerZ;
        bool caught;
    };
    // The van stands at z 100, so the gaps are 20.5, 20 and 19.99. The order is part of the test:
    // isout is expected to stay true once set, so a case that expects false cannot follow the
    // caught one.
    const std::vector<Case> cases = {
        {"20.5 units away", 79.5f, false},
        {"exactly 20 units away: not below", 80.f, false},
        {"just inside", 80.01f, true},
    };
    load(2, 1); // on foot
    playerAt(0.f);
    CheckDistance& chase = van();
    // Nearer and nearer: the catch, once made, stays.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerAt(c.playerZ);
        engine->frame();
        EXPECT_EQ(chase.isout, c.caught);
    }
}

TEST_F(PursuitTest, ACaughtVanStopsAndItsRidersFightFiveSecondsLater) {
    game::LevelManager& lm = load(2, 1);
    playerAt(0.f);
    CheckDistance& chase = van();
    engine::GameObject& v = chase.gameObject();
    // Ten units away, well inside the catch distance of 20, so a single frame is enough to set
    // isout while the stop is still pending.
    playerAt(90.f);
    engine->frame();
    ASSERT_TRUE(chase.isout);
    EXPECT_FALSE(frozen(v)) << "the stop comes 0.1 s after the catch";
    runFor(0.12);
    EXPECT_TRUE(frozen(v));
    EXPECT_EQ(v.getComponent<kits::minimap::MinimapMarker>(), nullptr)
        << "the marker is removed at once";
    EXPECT_EQ(ridersFighting(), (std::vector<bool>{false, false}));
    // On foot: the bike's buttons are left as they were.
    EXPECT_FALSE(at("/Controls/BikeSpawn")->activeSelf());
    EXPECT_TRUE(at("/Controls/BikeExit")->activeSelf());
    // Brings the time since the catch to about 4.92 s, just short of the wake-up; the 0.2 s run
    // after it ends at about 5.12 s. The riders must therefore change between those two readings.
    runFor(4.8);
    EXPECT_EQ(ridersFighting(), (std::vector<bool>{false, false}));
    runFor(0.2);
    EXPECT_EQ(ridersFighting(), (std::vector<bool>{true, true}));
    // A second approach starts nothing new; the riders now take shots and count as objectives.
    playerAt(200.f);
    engine->frame();
    playerAt(95.f);
    engine->frame();
    // Read after the second approach, so the difference of one below comes from the rider's death
    // alone and not from anything the approach might have done.
    const int before = lm.Objectives;
    kits::shooter::applyHit(*at("/Van/Gangsters/Rider1"), 1000.f, {});
    EXPECT_EQ(lm.Objectives, before - 1);
}

TEST_F(PursuitTest, AnAllTerrainVehicleWakesItsRidersOnceAndHidesItsRiderModel) {
    load(2, 1);
    playerAt(0.f);
    CheckDistance& chase = van(EnemyVehicalType::ATV);
    // Spawned after van() has already run a frame, which works because the player is still 100
    // units away and no catch has happened yet.
    engine::GameObject& biker = spawn("Biker", engine::Vec3(0.f, 0.f, 100.f), &chase.gameObject());
    chase.Biker = engine::Ref<engine::GameObject>(biker);
    playerAt(95.f);
    // No separate frame is run for the catch here: it falls within this run, so the 5.0 s count
    // almost exactly from it and the rider model must still be showing.
    runFor(5.0);
    EXPECT_TRUE(biker.activeSelf());
    runFor(0.2);
    // One pass per rider, all at the same moment: the result is that of one pass.
    EXPECT_EQ(ridersFighting(), (std::vector<bool>{true, true}));
    EXPECT_FALSE(biker.activeSelf());
}

TEST_F(PursuitTest, ABikeTypeEnemyOnlyStops) {
    load(2, 1);
    playerAt(0.f);
    CheckDistance& chase = van(EnemyVehicalType::Bike);
    playerAt(95.f);
    // Longer than both the 0.1 s stop delay and the five seconds after which the other kinds wake
    // their riders, so riders still off at the end means this kind does not wake them.
    runFor(6.0);
    EXPECT_TRUE(frozen(chase.gameObject()));
    EXPECT_EQ(ridersFighting(), (std::vector<bool>{false, false}));
}

TEST_F(PursuitTest, InABusLevelTheEnemyReachingTheBusStopsTheBus) {
    load(2, 1);
    // Keeps the player 400 units from the van, so a catch in this test can come only from the bus.
    playerAt(500.f);
    engine::GameObject& bus = vehicle("Bus", engine::Vec3(0.f, 0.f, 130.f));
    CheckDistance& chase = van();
    // Set after van() has run its frame, with the player out of range. From here the bus is the
    // quarry: 30 units away at z 130, which is no catch, then 10 units away at z 110, which is.
    chase.isbusLevel = true;
    chase.Bus = engine::Ref<engine::GameObject>(bus);
    engine->frame();
    EXPECT_FALSE(chase.isout);
    bus.transform().setPosition(engine::Vec3(0.f, 0.f, 110.f));
    // Covers the frame that makes the catch plus the 0.1 s delay before the stop.
    runFor(0.15);
    EXPECT_TRUE(frozen(bus));
    EXPECT_FALSE(frozen(chase.gameObject()));
    EXPECT_NE(chase.gameObject().getComponent<kits::minimap::MinimapMarker>(), nullptr);
}

// A helicopter vehicle 30 up carrying its model (the hit points) with an explosion below it.
class HelicopterTest : public MissionObjectsFixture {
  protected:
    // Returns the component on the model, not on the vehicle: gameObject() of the result is the
    // model and its parent is the vehicle. The explosion starts inactive, so finding it active
    // later shows that the destruction ran.
    game::HelicopterHealthScript& helicopter() {
        engine::GameObject& v = vehicle("Helicopter", engine::Vec3(0.f, 30.f, 50.f));
        engine::GameObject& model = spawn("Model", engine::Vec3(0.f, 30.f, 50.f), &v);
        auto* health = model.addComponent<game::HelicopterHealthScript>();
        engine::GameObject& explosion = spawn("Explosion", engine::Vec3(0.f, 30.f, 50.f), &model);
        explosion.setActive(false);
        health->Explosion = engine::Ref<engine::GameObject>(explosion);
        return *health;
    }
};

TEST_F(HelicopterTest, AHelicopterShotToExactlyZeroIsDestroyedAndReportedOnceThreeSecondsLater) {
    game::LevelManager& lm = load(2, 1);
    // Starting from 2 and 1, a single report leaves 1 and 0. A second report would show up in the
    // last check, which expects the objectives to remain at 1.
    lm.Objectives = 2;
    game::GameManager::Instance().CarObjectives = 1;
    game::HelicopterHealthScript& heli = helicopter();
    engine::GameObject& model = heli.gameObject();
    engine::GameObject& vehicleObject = *model.parent();
    const kits::shooter::HitTarget t = kits::shooter::findHitTarget(model);
    EXPECT_EQ(t.receiver, kits::shooter::HitReceiver::Other);
    EXPECT_FLOAT_EQ(kits::shooter::killAmount(t), 200.f);
    // 150 and then 50 use up the 200 hit points exactly, which tests that zero itself counts as
    // destroyed, not just values below it.
    kits::shooter::applyHit(model, 150.f, {});
    kits::shooter::applyHit(model, 50.f, {});
    EXPECT_FLOAT_EQ(heli.helicopterHealth, 0.f);
    engine->frame();
    EXPECT_TRUE(heli.helicopterDestroy);
    EXPECT_EQ(model.parent(), nullptr) << "the wreck leaves the vehicle, which goes";
    EXPECT_TRUE(model.getComponent<engine::Rigidbody>() != nullptr);
    EXPECT_TRUE(at("/Model/Explosion")->activeSelf());
    EXPECT_TRUE(kits::shooter::isDead(kits::shooter::findHitTarget(model)));
    kits::shooter::applyHit(model, 40.f, {});
    EXPECT_FLOAT_EQ(heli.helicopterHealth, 0.f) << "no damage after the destruction";
    (void)vehicleObject;
    EXPECT_EQ(at("/Helicopter"), nullptr);
    // The three runs end about 2.9, 3.05 and 4.15 s after the destruction, so they bracket the
    // report at 3 s and pass the removal at 4 s.
    runFor(2.9);
    EXPECT_EQ(lm.Objectives, 2);
    runFor(0.15);
    EXPECT_EQ(lm.Objectives, 1);
    EXPECT_EQ(game::GameManager::Instance().CarObjectives, 0);
    runFor(1.1);
    EXPECT_EQ(at("/Model"), nullptr) << "the wreck is removed 4 s after the destruction";
    EXPECT_EQ(lm.Objectives, 1);
}

TEST_F(HelicopterTest, StopCarFreezesTheVehicleWhenItsTargetComesNear) {
    load(2, 1);
    engine::GameObject& v = vehicle("Truck", engine::Vec3(0.f, 0.f, 50.f));
    engine::GameObject& watcher = spawn("Watcher", engine::Vec3(0.f, 0.f, 50.f));
    auto* stop = watcher.addComponent<game::StopCar>();
    // Here target is the object whose approach is watched, while the Player field holds the truck
    // that gets frozen. The target goes from 50 units away, which does nothing, to 15, which
    // triggers the stop.
    stop->target = engine::Ref<engine::GameObject>(*at("/Player/PlayerMain"));
    stop->Player = engine::Ref<engine::GameObject>(v);
    stop->IsCar = true;
    at("/Player/PlayerMain")->transform().setPosition(engine::Vec3(0.f, 0.f, 0.f));
    engine->frame();
    EXPECT_FALSE(stop->isStop);
    at("/Player/PlayerMain")->transform().setPosition(engine::Vec3(0.f, 0.f, 35.f));
    engine->frame();
    EXPECT_TRUE(stop->isStop);
    EXPECT_TRUE(frozen(v));
}

TEST_F(HelicopterTest, StartEnemySetsOnlyTheActiveEnemiesHuntingWithinFiftyUnits) {
    load(2, 1);
    at("/Player/PlayerMain")->transform().setPosition(engine::Vec3(0.f, 0.f, 0.f));
    engine::GameObject& group = spawn("Group", engine::Vec3(0.f, 0.f, 60.f));
    engine::GameObject& awake = spawn("Awake", engine::Vec3(0.f, 0.f, 60.f), &group);
    engine::GameObject& reserve = spawn("Reserve", engine::Vec3(0.f, 0.f, 60.f), &group);
    auto* a = awake.addComponent<kits::shooter::EnemyAI>();
    auto* r = reserve.addComponent<kits::shooter::EnemyAI>();
    reserve.setActive(false);
    auto* start = group.addComponent<game::StartEnemy>();
    engine->frame();
    EXPECT_FALSE(start->starthunt);
    // The group stands at z 60, so this brings the player from 60 to 49.5 units away, just inside
    // the limit of fifty. The script then disables itself, and the inactive reserve keeps both its
    // flags false.
    at("/Player/PlayerMain")->transform().setPosition(engine::Vec3(0.f, 0.f, 10.5f));
    engine->frame();
    EXPECT_TRUE(start->starthunt);
    EXPECT_FALSE(start->enabled());
    EXPECT_TRUE(a->huntPlayer && a->attacking);
    EXPECT_FALSE(r->huntPlayer || r->attacking);
}

} // namespace
} // namespace test

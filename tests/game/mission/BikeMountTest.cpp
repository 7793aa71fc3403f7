/*
 * Checks how the bike is mounted and left in the mission scene. A tap or a trigger event reaches
 * the BikeEnter zone, which 0.1 s later passes the mount on to the BikeDrop of the bike, and that
 * switches the camera, rider and controls. Two BikeDrop flags carry state from call to call:
 * opened marks a ride, temp a lock of about a second after a mount. The tests therefore advance
 * time in measured steps and mark the log before they count shows. The last test covers the
 * selectors that turn on a chosen model when their holder is enabled.
 */
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/TriggerDelivery.h"
#include "engine/ui/Button.h"
#include "game/mission/BikeEnter.h"
#include "game/mission/VehicleModels.h"
#include "tests/game/mission/MissionFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::GameObject;
using engine::physics::TriggerPhase;
using game::BikeDrop;
using game::BikeEnter;

class BikeMountTest : public ::test::MissionFixture {
  protected:
    BikeEnter& zone() { return *at("/MountZone")->getComponent<BikeEnter>(); }
    // The moving collider goes first and the zone second, since the zone is the side whose
    // reaction is tested. A failed ASSERT leaves only this helper, and the test that called it
    // carries on.
    void touchZone(TriggerPhase phase, const std::string& collider) {
        ASSERT_TRUE(engine::physics::deliverTrigger(phase, *at(collider), *at("/MountZone")));
    }
    void press(const std::string& button) {
        ASSERT_TRUE(at(button)->getComponent<engine::ui::Button>()->click()) << button;
    }
    bool presentationShown() {
        return active("/BikeCamera") && active("/Bike/Rider") && active("/Controls/BikeControls");
    }
    // Stricter than the negation of presentationShown: with one of the three objects still on,
    // both helpers return false, so a half-switched presentation fails whichever check is used.
    bool presentationHidden() {
        return !active("/BikeCamera") && !active("/Bike/Rider") &&
               !active("/Controls/BikeControls");
    }
    // The bike switched on and its presentation settled, with the log marked after it.
    void bringBikeIn() {
        bike().setActive(true);
        runFor(0.8);
        // Activation counts as a show of its own, so the mark comes after it; otherwise each later
        // count would be one too high.
        log.clearMark();
    }
    // A mount through the zone's handler, past the tap delay and the lock.
    void mount() {
        zone().CarEnter();
        // The delay of 0.1 s and the lock of about 1 s end near 1.1 s, which leaves some 0.2 s to
        // spare.
        runFor(1.3);
    }
};

TEST_F(BikeMountTest, EveryActivationOfTheBikeBringsUpItsPresentationWithoutMounting) {
    EXPECT_TRUE(presentationHidden());
    for (int activation = 1; activation <= 2; ++activation) {
        SCOPED_TRACE(activation);
        log.clearMark();
        bike().setActive(true);
        EXPECT_TRUE(presentationShown());
        EXPECT_FALSE(active("/Bike/Passenger")) << "only the first rider is switched";
        EXPECT_EQ(shows(), 1);
        EXPECT_FALSE(drop().opened);
        EXPECT_FALSE(drop().temp);
        // Taken down by hand, so the second activation has to bring it up again.
        bike().setActive(false);
        at("/BikeCamera")->setActive(false);
        at("/Bike/Rider")->setActive(false);
        at("/Controls/BikeControls")->setActive(false);
    }
}

TEST_F(BikeMountTest, StartUpMakesAGetOutPointAtTheBikesOriginOnlyWhenNoneIsGiven) {
    // With the bike turned, zero local angles on the new point mean that it follows the bike's
    // heading; on an unturned bike, world and local angles would look the same.
    bike().transform().setEulerAngles({0, 30, 0});
    bike().setActive(true);
    // The point is made in the start step, which runs in the first frame after activation.
    engine->frame();
    GameObject* made = drop().getOutPosition.get();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Get Out Position");
    EXPECT_EQ(made->parent(), &bike());
    EXPECT_TRUE(near(made->transform().localPosition(), {0, 0, 0}));
    EXPECT_TRUE(near(made->transform().localEulerAngles(), {0, 0, 0}));

    // Given in the scene: kept, and nothing is added.
    GameObject& other = world().createObject("OtherBike");
    // Kept off while it is put together, so that getOutPosition is filled in before the start step
    // looks at it.
    other.setActive(false);
    GameObject& given = world().createObject("Dismount Spot");
    auto* second = other.addComponent<BikeDrop>();
    second->getOutPosition = &given;
    other.setActive(true);
    engine->frame();
    EXPECT_EQ(second->getOutPosition.get(), &given);
    EXPECT_EQ(other.childCount(), 0u);
}

// Timeline: taps at 0 and 0.05 s, so the delayed mounts fall due at about 0.1 and 0.15 s. The
// second finds the ride flag and the lock already set and does nothing.
TEST_F(BikeMountTest, TappingEnterTwiceWithinTheLockMountsOnce) {
    bringBikeIn();
    controller().isShooter = true;
    at("/Controls/Enter")->setActive(true);
    zone().CarEnter();
    runFor(0.05);
    zone().CarEnter();
    EXPECT_FALSE(drop().opened) << "the mount waits 0.1 s after the tap";
    // Now at about 0.35 s, after both delayed mounts have come due, so a second show would be
    // counted by this point.
    runFor(0.3);
    EXPECT_EQ(shows(), 1);
    EXPECT_TRUE(drop().opened);
    EXPECT_TRUE(drop().temp);
    EXPECT_FALSE(controller().isShooter);
    EXPECT_FALSE(active("/Controls/Enter"));

    // The short lock alone also refuses a mount until waitTime has passed since the first.
    drop().opened = false;
    // With opened cleared by hand, only temp can refuse this call. The handler runs inside
    // sendMessage, so the count can be read straight away.
    drop().sendMessage("Act");
    EXPECT_EQ(shows(), 1);
    runFor(0.9); // past a second after the mount at about 0.1 s
    EXPECT_FALSE(drop().temp);
    drop().sendMessage("Act");
    EXPECT_EQ(shows(), 2);
    EXPECT_TRUE(drop().opened);
}

TEST_F(BikeMountTest, TheExitButtonTakesThePresentationDownThenTheBikeOneFrameLater) {
    bringBikeIn();
    mount();
    ASSERT_TRUE(drop().opened);
    press("/Controls/Exit");
    EXPECT_TRUE(presentationHidden());
    // The bike itself and the marker on the HUD outlast the call by a frame, while both flags are
    // cleared within it.
    EXPECT_TRUE(bike().activeSelf());
    EXPECT_TRUE(active("/Hud/Marker"));
    EXPECT_FALSE(drop().opened);
    EXPECT_FALSE(drop().temp);
    engine->frame();
    EXPECT_FALSE(bike().activeSelf());
    EXPECT_FALSE(active("/Hud/Marker"));
    EXPECT_FALSE(active("/Controls/BikeControls"));
}

TEST_F(BikeMountTest, AnExitDuringTheLockReleasesItForTheNextRide) {
    bringBikeIn();
    zone().CarEnter();
    // Mounted at about 0.1 s and left at 0.2 s, so the lock would otherwise last until about 1.1
    // s. The next mount falls due well before that and would be refused if the exit had not
    // cleared temp.
    runFor(0.2);
    ASSERT_TRUE(drop().temp);
    drop().BikeExitbtn();
    engine->frame();
    bike().setActive(true); // spawned again
    log.clearMark();
    mount();
    EXPECT_EQ(shows(), 1);
    EXPECT_TRUE(drop().opened);
}

TEST_F(BikeMountTest, AfterAParkingDismountAMountIsIgnoredUntilTheExitButtonHasRun) {
    bringBikeIn();
    mount();
    drop().GetOut();
    EXPECT_TRUE(presentationHidden());
    engine->frame();
    EXPECT_FALSE(bike().activeSelf());
    EXPECT_TRUE(drop().opened) << "a parking dismount leaves the ride flag set";

    // Switching the bike on again does not clear opened, so the mount that follows is refused even
    // though temp has long run out.
    bringBikeIn();
    mount();
    EXPECT_EQ(shows(), 0);

    drop().BikeExitbtn();
    engine->frame();
    bringBikeIn();
    mount();
    EXPECT_EQ(shows(), 1);
    EXPECT_TRUE(drop().opened);
}

TEST_F(BikeMountTest, OnlyABikeInTheZoneOffersTheEnterButton) {
    EXPECT_EQ(zone().Vehicle.get(), &bike()) << "enabled with the level's kept bike";
    bike().setActive(true);
    // Emptied so that the checks below show the trigger filling it, not the value it had from the
    // start.
    zone().Vehicle.reset();

    touchZone(TriggerPhase::Enter, "/Walker");
    EXPECT_FALSE(active("/Controls/Enter"));
    EXPECT_FALSE(zone().Vehicle);
    touchZone(TriggerPhase::Enter, "/Bike");
    EXPECT_TRUE(active("/Controls/Enter"));
    EXPECT_EQ(zone().Vehicle.get(), &bike());
    touchZone(TriggerPhase::Exit, "/Walker");
    EXPECT_TRUE(active("/Controls/Enter"));
    touchZone(TriggerPhase::Exit, "/Bike");
    EXPECT_FALSE(active("/Controls/Enter"));
    EXPECT_FALSE(zone().Vehicle);
}

TEST_F(BikeMountTest, ABikeThatLeavesBeforeTheDelayedMountIsNotMounted) {
    bringBikeIn();
    touchZone(TriggerPhase::Enter, "/Bike");
    controller().isShooter = true;
    press("/Controls/Enter");
    runFor(0.05);
    // The tap came 0.05 s earlier and its mount is still pending. Leaving empties Vehicle, so
    // there is nothing left to mount when the delay ends.
    touchZone(TriggerPhase::Exit, "/Bike");
    runFor(0.2);
    EXPECT_FALSE(drop().opened);
    EXPECT_EQ(shows(), 0);
    EXPECT_FALSE(controller().isShooter) << "the on-foot flag is cleared all the same";
}

TEST_F(BikeMountTest, AMountFoundThroughAColliderBelowTheBikeReachesItsBikeDrop) {
    bringBikeIn();
    GameObject& body = world().createObject("Body", &bike());
    body.setTag("Bike");
    body.addComponent<engine::BoxCollider>();
    touchZone(TriggerPhase::Enter, "/Bike/Body");
    // The zone keeps the object that owns the collider, not the bike above it, so the mount has to
    // find BikeDrop further up the hierarchy.
    EXPECT_EQ(zone().Vehicle.get(), &body);
    press("/Controls/Enter");
    runFor(0.2);
    EXPECT_TRUE(drop().opened);
    EXPECT_EQ(shows(), 1);
}

TEST_F(BikeMountTest, ModelSelectorsShowOnlyTheChosenModelAndHideNone) {
    struct Case {
        const char* name;
        bool bikes;
        // Counted from 1, so 2 picks models[1]; 0 or a number beyond the list changes nothing.
        int chosen;
        std::vector<bool> shown; // after enabling, with model 3 shown beforehand
    };
    const std::vector<Case> cases = {
        {"bike 2", true, 2, {false, true, true}},
        {"car 1", false, 1, {true, false, true}},
        {"no bike chosen", true, 0, {false, false, true}},
        {"a car past the list", false, 4, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& holder = world().createObject(c.name);
        // Enabling is what applies the choice, so the holder stays off until the list and the
        // current number are both set.
        holder.setActive(false);
        std::vector<engine::Ref<GameObject>> models;
        for (int i = 0; i < 3; ++i) {
            GameObject& model = world().createObject("Model" + std::to_string(i + 1), &holder);
            // Model 3 starts on and is not chosen in any case, so its staying on proves that the
            // others are not hidden.
            model.setActive(i == 2);
            models.emplace_back(&model);
        }
        game::GameManager& state = game::GameManager::Instance();
        if (c.bikes) {
            state.CurrentBike = c.chosen;
            holder.addComponent<game::BikeManager>()->bikes = models;
        } else {
            state.CurrentCar = c.chosen;
            holder.addComponent<game::CarManager>()->cars = models;
        }
        holder.setActive(true);
        for (std::size_t i = 0; i < models.size(); ++i)
            EXPECT_EQ(models[i]->activeSelf(), c.shown[i]) << i;
    }
}

} // namespace

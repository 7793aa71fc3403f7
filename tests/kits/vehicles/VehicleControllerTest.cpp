// Car and bike kinematics, enabling, engine sounds and driveTo.
#include "kits/vehicles/VehicleController.h"
#include "engine/audio/AudioSource.h"
#include "kits/vehicles/Steering.h"
#include "tests/kits/vehicles/VehicleFixture.h"

#include <cmath>

namespace {

using engine::Vec3;
using kits::vehicles::BikeController;
using kits::vehicles::CarController;
using kits::vehicles::VehicleController;

using VehicleControllerTest = kits::test::VehicleFixture;

// Heading in (-180, 180]: positive is a turn to the right.
float yawOf(const VehicleController& v) {
    // Angles past 180 become left turns: 350 comes out as -10, so the sign alone tells the side.
    const float a = engine::math::wrapDegrees(v.transform().eulerAngles().y);
    return a > 180.f ? a - 360.f : a;
}

TEST_F(VehicleControllerTest, FullThrottleSpeedsUpToMaxSpeedAndMovesForward) {
    auto& car = vehicle<CarController>();
    car.throttle = 1.f;
    // The first reading has to fall while the car is still gaining speed, or the comparison half a
    // second later would find no increase.
    seconds(0.5);
    const float early = car.speed();
    const float earlyZ = car.transform().position().z;
    seconds(0.5);
    EXPECT_GT(early, 0.f);
    EXPECT_GT(car.speed(), early);
    EXPECT_GT(car.transform().position().z, earlyZ);
    seconds(5.0);
    // The speed has to land on the limit within float rounding; merely nearing it would not pass.
    EXPECT_FLOAT_EQ(car.speed(), car.maxSpeed);
    const Vec3 p = car.transform().position();
    EXPECT_NEAR(p.x, 0.f, 1e-3f);
    EXPECT_GT(p.z, 50.f);
    // Moved by the physics step from the body's velocity, not by the controller itself.
    const auto* body = car.gameObject().getComponent<engine::Rigidbody>();
    EXPECT_NEAR(body->velocity.z, car.maxSpeed, 1e-3f);
}

TEST_F(VehicleControllerTest, ReverseThrottleBacksUp) {
    auto& car = vehicle<CarController>();
    car.throttle = -0.5f;
    seconds(3.0);
    // Throttle sets a share of the top speed as well as the direction, so -0.5 settles at half of
    // maxSpeed backwards.
    EXPECT_FLOAT_EQ(car.speed(), -0.5f * car.maxSpeed);
    EXPECT_LT(car.transform().position().z, -5.f);
}

TEST_F(VehicleControllerTest, SteeringTurnsTowardItsSideForCarAndBike) {
    struct Case {
        float steer;
        float throttle;
        int turnSign; // of the heading change; 0: no turn
    };
    // The last two cases are the less obvious ones: steering right in reverse swings the heading
    // left, and steering at a standstill does not turn the vehicle at all.
    const Case cases[] = {
        {1.f, 1.f, 1}, {-1.f, 1.f, -1}, {0.f, 1.f, 0}, {1.f, -1.f, -1}, {1.f, 0.f, 0}};
    for (bool bike : {false, true}) {
        for (const Case& c : cases) {
            VehicleController& v = bike ? static_cast<VehicleController&>(vehicle<BikeController>())
                                        : static_cast<VehicleController&>(vehicle<CarController>());
            v.steer = c.steer;
            v.throttle = c.throttle;
            // One second makes the turned angle directly comparable with turnRate in degrees per
            // second. A much longer run could carry the heading past 180, where yawOf changes
            // sign.
            seconds(1.0);
            const float turned = yawOf(v);
            SCOPED_TRACE(testing::Message()
                         << "bike " << bike << " steer " << c.steer << " throttle " << c.throttle);
            if (c.turnSign == 0) {
                EXPECT_NEAR(turned, 0.f, 1e-3f);
            } else {
                EXPECT_GT(turned * static_cast<float>(c.turnSign), 5.f);
                // The extra 1 percent leaves room for rounding over the 60 frames.
                EXPECT_LT(std::fabs(turned), v.turnRate * 1.01f);
            }
            if (c.turnSign > 0 && c.throttle > 0.f) {
                EXPECT_GT(v.transform().position().x, 0.f); // a right turn drifts to +x
            }
            // Each case starts at the origin with a fresh vehicle, so the old one is removed
            // before the next is built there.
            v.gameObject().destroy();
        }
    }
}

TEST_F(VehicleControllerTest, TheBikeTurnsTighterThanTheCar) {
    auto& car = vehicle<CarController>();
    auto& bike = vehicle<BikeController>(Vec3(20.f, 0.f, 0.f));
    // Both get the same throttle and steer for the same time, so a difference in heading can only
    // come from the controller types and their settings.
    for (VehicleController* v :
         {static_cast<VehicleController*>(&car), static_cast<VehicleController*>(&bike)}) {
        v->throttle = 0.5f;
        v->steer = 1.f;
    }
    seconds(0.5);
    EXPECT_GT(yawOf(bike), yawOf(car));
}

TEST_F(VehicleControllerTest, DisabledControllerOrFrozenBodyDoesNothing) {
    auto& car = vehicle<CarController>();
    car.throttle = 1.f;
    car.steer = 1.f;
    seconds(1.0);
    car.setEnabled(false); // brakes: the body no longer coasts
    // The position is sampled after a frame has run with the controller off, so the checks below
    // compare two moments that both follow the stop.
    frames(1);
    const Vec3 stoppedAt = car.transform().position();
    const Vec3 heading = car.transform().eulerAngles();
    seconds(1.0);
    EXPECT_EQ(car.transform().position(), stoppedAt);
    EXPECT_EQ(car.transform().eulerAngles(), heading);
    EXPECT_FLOAT_EQ(car.speed(), 0.f);

    car.setEnabled(true);
    // The controller is on again with throttle and steer still at 1, so only the kinematic body
    // keeps the car in place here.
    car.gameObject().getComponent<engine::Rigidbody>()->isKinematic = true;
    seconds(1.0);
    EXPECT_EQ(car.transform().position(), stoppedAt);

    car.gameObject().getComponent<engine::Rigidbody>()->isKinematic = false;
    seconds(1.0);
    // No control is set again: the throttle from the start of the test moves the car once the body
    // is released.
    EXPECT_GT(engine::math::distance(car.transform().position(), stoppedAt), 1.f);
}

TEST_F(VehicleControllerTest, EngineSoundsInChildrenFollowTheControllerEnabledState) {
    auto& car = vehicle<CarController>();
    engine::GameObject& body = engine->world().createObject("Body", &car.gameObject());
    // The sound sits two levels below the vehicle, so a look at direct children alone would not
    // find it.
    engine::GameObject& engineBay = engine->world().createObject("Engine", &body);
    auto* idle = engineBay.addComponent<engine::audio::AudioSource>();
    idle->clip = "engine_idle";
    // With this off, the source does not start by itself, so its playing shows that the controller
    // started it.
    idle->playOnAwake = false;
    idle->setLoop(true);
    auto* horn =
        car.gameObject().addComponent<engine::audio::AudioSource>(); // on the vehicle itself
    horn->clip = "horn";
    horn->playOnAwake = false;

    frames(1);
    EXPECT_TRUE(idle->isPlaying());
    EXPECT_FALSE(horn->isPlaying());
    car.setEnabled(false);
    // No frame runs between the switch and the check, so the sound has to stop within setEnabled
    // itself; the restart below is held to the same.
    EXPECT_FALSE(idle->isPlaying());
    car.setEnabled(true);
    EXPECT_TRUE(idle->isPlaying());
}

TEST_F(VehicleControllerTest, DriveToArrivesAndStopsForPointsAllAround) {
    // Far ahead, off to the right, behind to the left, and close beside the start, where the
    // vehicle has little room to turn.
    const Vec3 targets[] = {
        {0.f, 0.f, 60.f}, {40.f, 0.f, 5.f}, {-15.f, 0.f, -30.f}, {3.f, 0.f, 0.f}};
    for (bool bike : {false, true}) {
        for (const Vec3& target : targets) {
            VehicleController& v = bike ? static_cast<VehicleController&>(vehicle<BikeController>())
                                        : static_cast<VehicleController&>(vehicle<CarController>());
            SCOPED_TRACE(testing::Message()
                         << "bike " << bike << " target " << target.x << "," << target.z);
            v.driveTo(target);
            float topSpeed = 0.f;
            int frame = 0;
            // The cap is 3600 frames, one minute. A vehicle that circles its target without
            // arriving ends the loop and fails the next check, where an open loop would hang.
            for (; frame < 60 * 60 && v.isDrivingTo(); ++frame) {
                frames(1);
                // The absolute value counts speed in reverse towards the limit too.
                topSpeed = std::max(topSpeed, std::fabs(v.speed()));
            }
            EXPECT_FALSE(v.isDrivingTo());
            EXPECT_LE(kits::vehicles::groundDistance(v.transform().position(), target),
                      v.reachDistance + 0.5f);
            EXPECT_LE(topSpeed, v.maxSpeed);
            EXPECT_FLOAT_EQ(v.speed(), 0.f);
            const Vec3 arrived = v.transform().position();
            seconds(0.5);
            // Exact equality is meant: even a slight leftover velocity would shift the position
            // during the half second.
            EXPECT_EQ(v.transform().position(), arrived); // parked, not coasting
            v.gameObject().destroy();
        }
    }
}

TEST_F(VehicleControllerTest, DriveToByNameOverridesTheControlsUntilCancelled) {
    auto& car = vehicle<CarController>();
    // Full reverse would take the car to negative z, so ending beyond z 5 shows that the drive
    // outranks the throttle set by hand.
    car.throttle = -1.f;
    ASSERT_TRUE(call(car, "DriveTo", {Vec3(0.f, 0.f, 100.f)}).ok);
    seconds(2.0);
    EXPECT_GT(car.transform().position().z, 5.f);
    ASSERT_TRUE(call(car, "CancelDrive").ok);
    EXPECT_FALSE(car.isDrivingTo());
    // Cancelling leaves the throttle at 0 and does not bring back the earlier -1, so the car does
    // not set off backwards.
    EXPECT_FLOAT_EQ(car.throttle, 0.f);
}

TEST_F(VehicleControllerTest, AVehicleSwitchedOffMidDriveStaysPutWhenBackInPlay) {
    auto& car = vehicle<CarController>();
    car.driveTo(Vec3(0.f, 0.f, 100.f));
    seconds(1.0);
    car.gameObject().setActive(false);
    // Off and on follow each other with no frame between, so the drive has to be dropped by the
    // switching itself, not by a later update.
    car.gameObject().setActive(true);
    EXPECT_FALSE(car.isDrivingTo());
    const float z = car.transform().position().z;
    seconds(2.0);
    // The car was moving when switched off. Holding its place for two seconds shows that its
    // velocity went along with the drive.
    EXPECT_NEAR(car.transform().position().z, z, 1e-3f);
}

} // namespace

namespace {

TEST_F(VehicleControllerTest, AVelocitySetFromOutsideIsWhereTheSpeedCarriesOnFrom) {
    struct Case {
        const char* name;
        Vec3 setTo;
        float speedAfterAFrame; // at throttle 0, so nothing speeds it up again
    };
    // At throttle 0 the speed moves towards zero by 8 / 60, about 0.133, in one frame, from either
    // side: 5 becomes about 4.867 and -4 becomes about -3.867. A speed of 0 stays 0.
    const Case cases[] = {
        {"stopped (a placement clears it)", Vec3(0.f), 0.f},
        {"slowed", Vec3(0.f, 0.f, 5.f), 5.f - 8.f / 60.f},
        {"pushed backwards", Vec3(0.f, 0.f, -4.f), -4.f + 8.f / 60.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& car = vehicle<CarController>();
        car.throttle = 1.f;
        seconds(3.0);
        // The car must be fast beforehand, above 19, so that a controller carrying on from its own
        // remembered speed would miss all three expected values.
        ASSERT_GT(car.speed(), 19.f);
        car.throttle = 0.f;
        // Written between frames, so the next step is the first to see it, and a single frame then
        // shows one step of slowing.
        car.gameObject().getComponent<engine::Rigidbody>()->velocity = c.setTo;
        frames(1);
        EXPECT_NEAR(car.speed(), c.speedAfterAFrame, 1e-4f);
        car.gameObject().destroy();
    }
}

} // namespace

// Rigid bodies: gravity and velocity in each physics step, kinematic bodies left alone,
// coming to rest on the ground height, and steps following the game clock.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/PhysicsGround.h"

#include <functional>

namespace engine::test {
namespace {

// The tests put bodies into the fixture's world, advance it in steps of 0.02 seconds and compare
// positions and velocities with numbers worked out by hand. A helper places the object before it
// attaches the body, and a test then adds colliders, which decide how high the body rests. The
// ground height belongs to the physics world, so a test that needs ground sets it before stepping.
// The last test runs whole frames instead of steps, to check how game time is turned into steps.
class PhysicsBodyTest : public PhysicsFixture {
  protected:
    Rigidbody& faller(std::string name, Vec3 position) {
        GameObject& o = spawn(std::move(name));
        place(o, position);
        return attach<Rigidbody>(o);
    }
};

TEST_F(PhysicsBodyTest, ABodyFallsUnderGravityStepByStep) {
    Rigidbody& body = faller("Stone", {0, 10, 0});
    step();
    // Semi-implicit Euler: velocity first, then position by the new velocity.
    EXPECT_NEAR(body.velocity.y, -9.81f * 0.02f, 1e-5f);
    // After one step the velocity is -0.1962, and that new velocity moves the body by 0.003924, to
    // 9.996076. Moving by the old velocity would leave it at 10.
    EXPECT_NEAR(body.transform().position().y, 10.f - 9.81f * 0.02f * 0.02f, 1e-5f);
    // With the step above this makes 50 steps of 0.02, one second, so the speed equals the gravity
    // constant.
    step(49);
    EXPECT_NEAR(body.velocity.y, -9.81f, 1e-3f) << "one second of fall";
}

TEST_F(PhysicsBodyTest, KinematicBodiesAndBodiesWithoutGravityAreMovedOnlyAsTheySay) {
    Rigidbody& kinematic = faller("Kinematic", {0, 10, 0});
    kinematic.isKinematic = true;
    kinematic.velocity = {1, 0, 0};
    Rigidbody& floating = faller("Floating", {0, 10, 0});
    floating.useGravity = false;
    floating.velocity = {5, 0, 0};
    step(10);
    EXPECT_EQ(kinematic.transform().position(), Vec3(0, 10, 0)) << "not integrated at all";
    EXPECT_EQ(kinematic.velocity, Vec3(1, 0, 0));
    // 5 units a second for 10 steps of 0.02 seconds is 1 unit.
    EXPECT_NEAR(floating.transform().position().x, 1.f, 1e-4f);
    EXPECT_NEAR(floating.transform().position().y, 10.f, 1e-6f);

    kinematic.isKinematic = false; // released: it falls from where it is
    step();
    EXPECT_LT(kinematic.transform().position().y, 10.f);
}

struct RestCase {
    const char* name;
    std::function<void(PhysicsBodyTest&, GameObject& body)> shape;
    // This is the distance from the object's position down to the bottom of its lowest solid
    // collider, as the ground is at 0.
    float restY; // the body's position at rest on a ground at height 0
};

TEST_F(PhysicsBodyTest, AFallingBodyComesToRestWithItsLowestSolidColliderOnTheGround) {
    // The heights follow from the shapes. The lowered box reaches 1 + 0.5 below the position, the
    // sphere's radius of 0.5 is doubled by the scale, and the wheel hangs 2 down with another 0.5
    // of box below its centre.
    const RestCase cases[] = {
        {"unit box", [](PhysicsBodyTest& t, GameObject& o) { t.box(o); }, 0.5f},
        {"box with its centre lowered",
         [](PhysicsBodyTest& t, GameObject& o) {
             t.box(o).center = {0, -1, 0};
         },
         1.5f},
        {"sphere on a doubled object",
         [](PhysicsBodyTest& t, GameObject& o) {
             o.transform().setLocalScale(Vec3(2.f));
             t.attach<SphereCollider>(o).radius = 0.5f;
         },
         1.f},
        {"no collider: the position rests on the ground", [](PhysicsBodyTest&, GameObject&) {},
         0.f},
        {"a trigger does not hold the body up",
         [](PhysicsBodyTest& t, GameObject& o) { t.box(o, Vec3(4.f), true); }, 0.f},
        {"a solid child collider belongs to the body",
         [](PhysicsBodyTest& t, GameObject& o) {
             GameObject& wheel = t.spawn("Wheel", &o);
             wheel.transform().setLocalPosition({0, -2, 0});
             t.box(wheel);
         },
         2.5f},
    };
    physics().setGroundHeight(0.f);
    float x = 0.f;
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Bodies of earlier cases stay in the world, so each case gets its own spot, 10 apart,
        // beyond the reach of even the 4 wide trigger box.
        x += 10.f;
        Rigidbody& body = faller("Body", {x, 6, 0});
        c.shape(*this, body.gameObject());
        // A free fall of 6 units takes about 1.1 seconds, so even the body without a solid
        // collider has landed well before the end.
        step(150); // three seconds: long since landed
        EXPECT_NEAR(body.transform().position().y, c.restY, 1e-4f);
        // The comparison is exact: landing has to clear the fall speed, not merely hold the
        // position while gravity goes on adding to it.
        EXPECT_EQ(body.velocity.y, 0.f);
        EXPECT_NEAR(body.transform().position().x, x, 1e-6f);
    }
}

TEST_F(PhysicsBodyTest, ABodyWithAHorizontalVelocitySlidesOnTheGround) {
    physics().setGroundHeight(-58.f);
    // The body starts with its position on the ground, so the lower half of its box is below it.
    // It has to be lifted by 0.5 to -57.5, and the lift must not cost any sideways speed.
    Rigidbody& body = faller("Car", {0, -58, 0});
    box(body.gameObject());
    body.velocity = {10, 0, 0};
    step(50);
    EXPECT_NEAR(body.transform().position().y, -57.5f, 1e-4f);
    EXPECT_NEAR(body.transform().position().x, 10.f, 1e-3f);
    EXPECT_EQ(body.velocity, Vec3(10, 0, 0));
}

TEST_F(PhysicsBodyTest, ASceneGroundComponentSetsTheGroundWhileItIsLive) {
    EXPECT_FALSE(physics().groundHeight()) << "no ground unless a scene brings one";
    GameObject& level = spawn("Level");
    PhysicsGround& ground = attach<PhysicsGround>(level);
    // Attaching the component is enough to bring a ground, at height 0 until another is set.
    EXPECT_EQ(physics().groundHeight(), 0.f);
    ground.setHeight(3.f);
    EXPECT_EQ(physics().groundHeight(), 3.f);

    Rigidbody& body = faller("Body", {0, 10, 0});
    box(body.gameObject());
    step(150);
    EXPECT_NEAR(body.transform().position().y, 3.5f, 1e-4f);

    // The body is at rest by now, so this also checks that a resting body starts to fall once its
    // ground is gone.
    level.setActive(false);
    EXPECT_FALSE(physics().groundHeight());
    step(10);
    EXPECT_LT(body.transform().position().y, 3.5f) << "falls again";

    // A second ground that took over is not cleared by the first one leaving.
    level.setActive(true);
    GameObject& other = spawn("Other");
    attach<PhysicsGround>(other).setHeight(-5.f);
    level.setActive(false);
    EXPECT_EQ(physics().groundHeight(), -5.f);
}

TEST_F(PhysicsBodyTest, ABodyAddedAtRunTimeFallsFromTheNextStep) {
    GameObject& wreck = spawn("Wreck");
    place(wreck, {0, 20, 0});
    // This step runs before the object has a body, so the world has already been stepping when the
    // body arrives.
    step();
    Rigidbody& body = attach<Rigidbody>(wreck);
    body.mass = 500.f;
    step();
    EXPECT_LT(wreck.transform().position().y, 20.f);
    EXPECT_EQ(body.mass, 500.f);
}

TEST_F(PhysicsBodyTest, APhysicsWorldMadeAfterTheObjectsFindsThemOnItsFirstStep) {
    Rigidbody& body = faller("Early", {0, 10, 0});
    // The fixture's own physics world is not stepped here, so any fall comes from the late one,
    // which was not there when the body was attached.
    physics::PhysicsWorld late(world());
    late.fixedStep(0.02f);
    EXPECT_LT(body.transform().position().y, 10.f);
}

// The expected steps are the whole number of 0.02 second steps in the scaled time. Two frames at
// 60 a second last 0.0333 seconds, which gives one step and leaves 0.0133 over.
struct ClockCase {
    const char* name;
    float timeScale;
    int frames;
    std::int64_t steps;
};

TEST_F(PhysicsBodyTest, PhysicsStepsFollowTheAccumulatedGameTime) {
    const ClockCase cases[] = {
        {"60 frames at 60 fps", 1.f, 60, 50},
        {"half speed", 0.5f, 60, 25},
        {"paused", 0.f, 60, 0},
        {"one frame is less than a step", 1.f, 1, 0},
        {"two frames are more than one", 1.f, 2, 1},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Time left over from the case before would shift the count: one frame carried into the
        // two-frame case makes 0.05 seconds, which is two steps instead of one.
        time().fixedAccumulator = 0.0;
        time().timeScale = c.timeScale;
        Rigidbody& body = faller("Body", {0, 100, 0});
        // The counter runs on through the cases, so only the difference belongs to this one.
        const std::int64_t before = physics().steps();
        frames(c.frames);
        EXPECT_EQ(physics().steps() - before, c.steps);
        // Each step adds -0.1962, so 25 steps give -4.905 and a paused clock leaves the new body
        // at rest.
        EXPECT_NEAR(body.velocity.y, -9.81f * 0.02f * static_cast<float>(c.steps), 1e-3f);
        body.gameObject().destroy();
        world().flushDestroys();
    }
}

} // namespace
} // namespace engine::test

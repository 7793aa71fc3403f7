// Solid bodies: walls stop them at the face at any speed up to a fast car's, they slide along a
// wall met at an angle and land on roofs; two moving bodies meet with their momentum kept; a
// trigger inside a building still hears a body.
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::test {
namespace {

class PhysicsSolidTest : public PhysicsFixture {
  protected:
    // A body with no gravity, so only its own velocity and the walls move it.
    Rigidbody& mover(std::string name, Vec3 position, Vec3 size, Vec3 velocity, float mass = 1.f) {
        GameObject& o = spawn(std::move(name));
        place(o, position);
        Rigidbody& body = attach<Rigidbody>(o);
        body.useGravity = false;
        body.velocity = velocity;
        body.mass = mass;
        box(o, size);
        return body;
    }
    static float x(const Rigidbody& b) { return b.transform().position().x; }
    static float z(const Rigidbody& b) { return b.transform().position().z; }
};

struct WallCase {
    const char* name;
    Vec3 size; // the body's box
    float speed;
};

TEST_F(PhysicsSolidTest, ABodyDrivenIntoAWallStopsAtItsFaceAtEverySpeed) {
    // A thin wall (0.1 m) whose near face is at x = 10; every body starts 10 m short of it.
    const WallCase cases[] = {
        {"walker", {0.6f, 1.8f, 0.6f}, 4.5f},
        {"runner", {0.6f, 1.8f, 0.6f}, 9.f},
        {"bike side on", {2.1f, 1.2f, 0.8f}, 18.f},
        {"bike head on", {0.8f, 1.2f, 2.1f}, 18.f},
        {"car at full speed", {4.5f, 1.5f, 2.f}, 20.f},
        {"walker at a car's full speed", {0.6f, 1.8f, 0.6f}, 20.f},
        {"faster than any car", {0.6f, 1.8f, 0.6f}, 40.f},
    };
    float lane = 0.f;
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        lane += 20.f;
        wall("Wall", {10.05f, 0, lane}, {0.1f, 10.f, 10.f});
        Rigidbody& body = mover("Body", {0.f, 0, lane}, c.size, {c.speed, 0, 0});
        const float face = 10.f - c.size.x / 2.f;
        float farthest = -physics::kInfinity;
        for (int i = 0; i < 150; ++i) {
            step();
            farthest = std::max(farthest, x(body));
        }
        EXPECT_LE(farthest, face + 1e-3f) << "never inside the wall";
        EXPECT_NEAR(x(body), face, 1e-3f) << "stopped against the face";
        EXPECT_NEAR(body.velocity.x, 0.f, 1e-5f);
        EXPECT_NEAR(z(body), lane, 1e-5f) << "a square hit does not slide";
    }
}

TEST_F(PhysicsSolidTest, ACrowdDrivenAtAWallStopsAtItsFaceAndPilesUpWithoutOverlapping) {
    // Enough bodies that each step first sorts out which solids lie near which body.
    wall("Wall", {10.5f, 0, 10}, {1.f, 10.f, 40.f});
    std::vector<Rigidbody*> crowd;
    for (int row = 0; row < 10; ++row)
        for (int file = 0; file < 10; ++file)
            crowd.push_back(
                &mover("Body", {-2.f * static_cast<float>(row), 0, 2.f * static_cast<float>(file)},
                       Vec3(1.f), {12, 0, 0}));
    float farthest = -physics::kInfinity;
    for (int i = 0; i < 200; ++i) {
        step();
        for (const Rigidbody* b : crowd)
            farthest = std::max(farthest, x(*b));
    }
    EXPECT_LE(farthest, 9.5f + 1e-2f)
        << "a pile-up presses the front row in by millimetres at most";
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_NEAR(crowd[i]->velocity.x, 0.f, 1e-3f);
        for (std::size_t j = i + 1; j < crowd.size(); ++j) {
            const Vec3 d = crowd[i]->transform().position() - crowd[j]->transform().position();
            EXPECT_TRUE(std::fabs(d.x) >= 1.f - 1e-3f || std::fabs(d.z) >= 1.f - 1e-3f)
                << "bodies " << i << " and " << j << " overlap";
        }
    }
    EXPECT_NEAR(x(*crowd[0]), 9.5f, 1e-3f) << "the front row at the face";
    EXPECT_NEAR(x(*crowd[10]), 8.5f, 1e-3f) << "the next row against the front one";
}

TEST_F(PhysicsSolidTest, TwoCarsMeetingHeadOnStopAndKeepTheirMomentum) {
    const Vec3 car{2.f, 1.5f, 4.5f};
    Rigidbody& north = mover("North", {0, 0, -10}, car, {0, 0, 20}, 1200.f);
    Rigidbody& south = mover("South", {0, 0, 10}, car, {0, 0, -20}, 1200.f);
    step(100);
    EXPECT_NEAR(north.velocity.z, 0.f, 1e-3f);
    EXPECT_NEAR(south.velocity.z, 0.f, 1e-3f);
    EXPECT_NEAR(z(south) - z(north), 4.5f, 1e-3f) << "bumper to bumper, not through";
    EXPECT_NEAR(z(north) + z(south), 0.f, 1e-3f) << "equal cars meet half way";

    // A heavy truck shoves a light car: both go on at the speed momentum leaves them.
    Rigidbody& truck = mover("Truck", {20, 0, -10}, car, {0, 0, 10}, 2400.f);
    Rigidbody& hatch = mover("Hatch", {20, 0, 10}, car, {0, 0, -10}, 1200.f);
    step(100);
    const float shared = (2400.f * 10.f - 1200.f * 10.f) / 3600.f;
    EXPECT_NEAR(truck.velocity.z, shared, 1e-3f);
    EXPECT_NEAR(hatch.velocity.z, shared, 1e-3f);
    EXPECT_GE(z(hatch) - z(truck), 4.5f - 1e-3f);
}

TEST_F(PhysicsSolidTest, ACarAtAnAngleSlidesAlongAWall) {
    // A long wall whose face is at x = 5; the car comes in at 45 degrees.
    wall("Wall", {5.5f, 0, 0}, {1.f, 10.f, 200.f});
    Rigidbody& car = mover("Car", {0, 0, 0}, {2.f, 1.5f, 4.5f}, {10, 0, 10});
    step(100); // two seconds: it reaches the wall in well under one
    EXPECT_NEAR(x(car), 4.f, 1e-3f) << "held at the face";
    EXPECT_NEAR(car.velocity.x, 0.f, 1e-5f);
    EXPECT_NEAR(car.velocity.z, 10.f, 1e-4f) << "the part along the wall is kept";
    EXPECT_NEAR(z(car), 20.f, 1e-2f);
}

TEST_F(PhysicsSolidTest, AWalkerPushedIntoACornerStopsThereAndBodiesLandOnRoofs) {
    wall("East", {5.5f, 0, 0}, {1.f, 10.f, 20.f});
    wall("North", {0, 0, 5.5f}, {20.f, 10.f, 1.f});
    Rigidbody& walker = mover("Walker", {0, 0, 0}, {0.6f, 1.8f, 0.6f}, {3, 0, 4});
    step(150);
    EXPECT_NEAR(x(walker), 4.7f, 1e-3f);
    EXPECT_NEAR(z(walker), 4.7f, 1e-3f);
    EXPECT_NEAR(glm::length(walker.velocity), 0.f, 1e-5f);

    // A roof 10 m up; a body dropped onto it rests on top, one beside it falls to the ground.
    physics().setGroundHeight(0.f);
    wall("Block", {50, 5, 0}, {10.f, 10.f, 10.f});
    Rigidbody& onRoof = mover("OnRoof", {50, 20, 0}, Vec3(1.f), {0, 0, 0});
    onRoof.useGravity = true;
    Rigidbody& beside = mover("Beside", {56, 20, 0}, Vec3(1.f), {0, 0, 0});
    beside.useGravity = true;
    step(150);
    EXPECT_NEAR(onRoof.transform().position().y, 10.5f, 1e-3f);
    EXPECT_EQ(onRoof.velocity.y, 0.f);
    EXPECT_NEAR(beside.transform().position().y, 0.5f, 1e-4f);
}

TEST_F(PhysicsSolidTest, ATriggerInsideABuildingStillHearsABody) {
    // A building with a doorstep zone half inside its front face (x = 5) and a room zone deep
    // inside it: the body driven at the face stops there and is in the doorstep zone; a
    // kinematic body placed inside (the game put it there) is in the room zone.
    GameObject& building = wall("Station", {10, 0, 0}, {10.f, 10.f, 10.f});
    GameObject& doorstep = zone("Doorstep", {5, 0, 0}, {4.f, 4.f, 4.f});
    doorstep.setParent(&building);
    GameObject& room = zone("Room", {10, 0, 3}, {2.f, 2.f, 2.f});
    room.setParent(&building);
    Rigidbody& walker = mover("Walker", {-5, 0, 0}, Vec3(1.f), {5, 0, 0});
    GameObject& guard = car("Guard", {10, 0, -30});
    step(150);
    EXPECT_NEAR(x(walker), 4.5f, 1e-3f);
    place(guard, {10, 0, 3});
    step(2);
    EXPECT_EQ(guard.transform().position(), Vec3(10, 0, 3)) << "a kinematic body is not pushed";
    const auto& heard = recorder().entries();
    auto count = [&](const std::string& who, const std::string& what) {
        return std::count_if(heard.begin(), heard.end(),
                             [&](const auto& e) { return e.first == who && e.second == what; });
    };
    EXPECT_EQ(count("Doorstep", "enter Walker"), 1);
    EXPECT_GT(count("Doorstep", "stay Walker"), 10) << "it stays in while held at the face";
    EXPECT_EQ(count("Room", "enter Guard"), 1);
    EXPECT_EQ(count("Room", "enter Walker"), 0);
}

} // namespace
} // namespace engine::test

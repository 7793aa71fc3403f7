/*
 * Turns pedal and wheel values into a signed speed, a turn of the transform and a horizontal
 * velocity on the Rigidbody. While a destination is set, each driving update first overwrites
 * throttle and steer from the route; otherwise they hold what was last written to them. speed_ and
 * given_ carry over between updates: given_ is the horizontal velocity last written, and a body
 * that differs from it has been changed from outside. Enabling and disabling also switch the
 * sounds of the child objects.
 */
#include "kits/vehicles/VehicleController.h"

#include "engine/audio/AudioSource.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "kits/vehicles/Steering.h"

#include <algorithm>
#include <cmath>

namespace kits::vehicles {

namespace {
// Below this speed steering bites less, down to nothing at a standstill.
constexpr float kFullTurnSpeed = 1.f;

// Lands exactly on `to` when it is within one step, so the speed does not swing about its target:
// 9.9 towards 10 with a step of 0.3 gives 10. `maxStep` must not be negative, or the value would
// move away.
float moveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep)
        return to;
    return from + (to > from ? maxStep : -maxStep);
}

// Normalised after dropping the height, so a slope does not shorten the velocity built from it. A
// nose pointing straight up or down leaves no ground direction, and the world's forward stands in.
engine::Vec3 flatForward(const engine::Transform& t) {
    engine::Vec3 f = t.forward();
    f.y = 0.f;
    const float len = glm::length(f);
    return len > 1e-5f ? f / len : engine::math::forward();
}
} // namespace

VehicleController::VehicleController(float maxSpeed_, float acceleration_, float turnRate_)
    : maxSpeed(maxSpeed_), acceleration(acceleration_), turnRate(turnRate_) {}

void VehicleController::driveTo(engine::Vec3 target) {
    destination_ = target;
    route_.plan(world(), transform().position(), target, kRouteClearance);
}

// Does nothing without a drive under way, so calling it does not wipe a throttle and steer that
// someone else has set.
void VehicleController::cancelDrive() {
    if (!destination_)
        return;
    destination_.reset();
    route_.clear();
    throttle = steer = 0.f;
}

// Child objects are awake by the first start, so the first engine sound waits for it.
void VehicleController::start() {
    started_ = true;
    playSounds(true);
}

// An enable before the first start leaves the sounds to start(); later ones bring them back after
// onDisable stopped them.
void VehicleController::onEnable() {
    if (started_)
        playSounds(true);
}

void VehicleController::onDisable() {
    halt(gameObject().getComponent<engine::Rigidbody>());
    playSounds(false);
    cancelDrive(); // a vehicle taken out of play never drives off on its own later
}

void VehicleController::update() {
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    // A drive under way keeps its destination here and goes on once the body is free, with the
    // speed built up again from 0.
    if (!body || body->isKinematic) {
        speed_ = 0.f;
        return;
    }
    const float dt = engine::runTime().deltaTime;
    if (dt <= 0.f)
        return;
    if (destination_) {
        followDestination();
        // Arrival clears the destination inside followDestination. Halting at once, without move,
        // keeps the vehicle from coasting past the point.
        if (!destination_) {
            halt(body);
            return;
        }
    }
    move(*body, dt);
}

void VehicleController::followDestination() {
    if (groundDistance(transform().position(), *destination_) <= reachDistance) {
        cancelDrive();
        return;
    }
    // Route points are passed at 5 m or more: a reachDistance of 3 gives 5, one of 8 gives 8.
    const RouteFollower::Aim aim = route_.aim(transform().position(), *destination_,
                                              std::max(reachDistance, kRoutePassDistance));
    const DriveInput in = steerToward(transform(), aim.point, maxSpeed, aim.distanceLeft);
    throttle = in.throttle;
    steer = in.steer;
}

void VehicleController::move(engine::Rigidbody& body, float dt) {
    // Must come before the speed is stepped, so that acceleration starts from what the body really
    // does.
    followOutsideChange(body);
    const float wanted = std::clamp(throttle, -1.f, 1.f) * maxSpeed;
    speed_ = moveTowards(speed_, wanted, std::max(acceleration, 0.f) * dt);

    const float grip =
        std::clamp(speed_ / kFullTurnSpeed, -1.f, 1.f); // reversing turns the other way
    // With turnRate 90, full steering and a 0.02 s frame, the turn is 1.8 degrees at 1 m/s or
    // more, and 0.9 at 0.5 m/s.
    const float yaw = std::clamp(steer, -1.f, 1.f) * turnRate * grip * dt;
    if (yaw != 0.f)
        transform().setRotation(engine::math::angleAxis(yaw, engine::math::up()) *
                                transform().rotation());

    // Read after the turn, so the velocity follows the new heading in the same update. The
    // vertical part is kept, leaving falling and climbing to the physics.
    const engine::Vec3 heading = flatForward(transform()) * speed_;
    body.velocity = {heading.x, body.velocity.y, heading.z};
    given_ = {body.velocity.x, body.velocity.z};
}

// Only this controller sets the horizontal velocity while it drives, so a different one was
// set from outside (the car stopped, or placed somewhere with its velocity cleared): the
// speed starts from what the body now has, rather than carrying on with a stale one.
void VehicleController::followOutsideChange(const engine::Rigidbody& body) {
    // An exact comparison works because given_ is copied from the body's own velocity after each
    // write. given_ is a Vec2, so its y holds the z velocity.
    if (body.velocity.x == given_.x && body.velocity.z == given_.y)
        return;
    // Only the part along the heading counts: a velocity of (3, 0, 4) on a vehicle facing +z gives
    // a speed of 4, and the sideways 3 is dropped by the next write.
    speed_ =
        glm::dot(engine::Vec3(body.velocity.x, 0.f, body.velocity.z), flatForward(transform()));
}

// A stop with the brakes on: no coasting on a body nothing else slows.
void VehicleController::halt(engine::Rigidbody* body) {
    speed_ = 0.f;
    if (body && !body->isKinematic) {
        body->velocity = {0.f, body->velocity.y, 0.f};
        // Kept in step with the body, so the next move does not take this stop for an outside
        // change.
        given_ = engine::Vec2(0.f);
    }
}

// Starts from the children, so a source on the vehicle's own object is not touched. Inactive
// sources are skipped both ways, and one already playing is not restarted.
void VehicleController::playSounds(bool on) {
    for (const auto& child : gameObject().children()) {
        for (auto* source : child->getComponentsInChildren<engine::audio::AudioSource>()) {
            if (!source->isActiveAndEnabled())
                continue;
            if (on && !source->isPlaying())
                source->play();
            else if (!on)
                source->stop();
        }
    }
}

// Shared by the car and the bike so both expose the same members; T is needed because the builder
// and the "enabled" accessors are typed by the concrete class.
template <class T> void VehicleController::describeVehicle(engine::meta::TypeBuilder<T>& t) {
    t.template computed<bool>(
         "enabled", [](T& c) { return c.enabled(); }, [](T& c, bool on) { c.setEnabled(on); })
        .help(
            "the component's own switch; off, the vehicle halts, falls silent and drops any drive")
        .field("throttle", &VehicleController::throttle)
        .help("the pedal, -1 (full reverse) to 1 (full ahead)")
        .field("steer", &VehicleController::steer)
        .help("the wheel, -1 (full left) to 1 (full right)")
        .field("maxSpeed", &VehicleController::maxSpeed)
        .help("metres a second at full throttle")
        .field("acceleration", &VehicleController::acceleration)
        .help("how fast the speed changes, metres a second per second")
        .field("turnRate", &VehicleController::turnRate)
        .help("degrees a second of turning at full steering")
        .field("reachDistance", &VehicleController::reachDistance)
        .help("how close it must come to a point to count as there, in metres")
        .property("speed", &VehicleController::speed)
        .help("signed speed along the heading, metres a second (negative reversing)")
        .property("isDrivingTo", &VehicleController::isDrivingTo)
        .help("a headless drive to a point is under way")
        .op("DriveTo", &VehicleController::driveTo)
        .help("drives for the point (by the roads when a building is in the way), then brakes to a "
              "stop")
        .op("CancelDrive", &VehicleController::cancelDrive)
        .help("ends a drive to a point and lets go of the pedal and the wheel");
}

void CarController::describe(engine::meta::TypeBuilder<CarController>& t) {
    describeVehicle(t);
}

void BikeController::describe(engine::meta::TypeBuilder<BikeController>& t) {
    describeVehicle(t);
}

} // namespace kits::vehicles

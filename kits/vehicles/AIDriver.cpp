/*
 * Each update picks the waypoint to head for, keeps a route planned to it, turns the route's aim
 * point into throttle and steering, and writes them into the VehicleController on the same object.
 * Before that last step the stuck handling may replace them with a reverse or a straight escape.
 * That handling spans several updates: when a reverse ends it raises replan_, and a later update
 * plans by the roads and lowers the flag.
 */
#include "kits/vehicles/AIDriver.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "kits/vehicles/Steering.h"
#include "kits/vehicles/VehicleController.h"

#include <algorithm>

namespace kits::vehicles {

namespace {
// Pressing on: asking for at least this much throttle (a driver easing off near its goal or
// creeping round a tight turn is not stuck) ...
constexpr float kPressingThrottle = 0.3f;
// ... while making less than this much ground, in metres a second.
constexpr float kStuckSpeed = 0.5f;
constexpr float kBackOffThrottle = 0.4f;
// Must not fall below kPressingThrottle: an escape blocked by a wall would then never count as
// stuck, and the driver would push on against it for good.
constexpr float kEscapeThrottle = 0.6f;
// The escape grows with each back-off on the way to one waypoint, up to this many times.
constexpr int kLongestEscape = 4;
// Below this much steering the driver wants to go straight on.
constexpr float kStraightOn = 0.05f;
} // namespace

void AIDriver::describe(engine::meta::TypeBuilder<AIDriver>& t) {
    t.updatePhase(engine::UpdatePhase::Control)
        .computed<bool>(
            "enabled", [](AIDriver& d) { return d.enabled(); },
            [](AIDriver& d, bool on) { d.setEnabled(on); })
        .help("the component's own switch; off, the driver lets go of the vehicle")
        .field("waypoints", &AIDriver::waypoints)
        .help("the objects it heads for in turn")
        .field("reachDistance", &AIDriver::reachDistance)
        .help("how close it must come to a point to count as there, in metres")
        .field("loop", &AIDriver::loop)
        .help("starts over at the first point after the last")
        .field("currentWaypoint", &AIDriver::currentWaypoint)
        .help("the index of the point it heads for now")
        .field("stuckTime", &AIDriver::stuckTime)
        .help("seconds of pressing on without moving before it backs off")
        .field("backOffTime", &AIDriver::backOffTime)
        .help("seconds it reverses when stuck")
        .field("escapeDistance", &AIDriver::escapeDistance)
        .help("metres it drives straight on after backing off, before taking the roads")
        .property("finished", &AIDriver::finished)
        .help("the last point was reached and it does not loop")
        .property("stopped", &AIDriver::stopped)
        .help("stopped by Stop and no longer driving")
        .property("backingOff", &AIDriver::backingOff)
        .help("reversing out of a place it got stuck in")
        .op("Stop", &AIDriver::stop)
        .help("lets go of the controls for good");
}

void AIDriver::stop() {
    stopped_ = true;
    release();
}

// Keeps currentWaypoint and the planned route, so a driver enabled again carries on to the same
// waypoint, with its back-off history cleared.
void AIDriver::onDisable() {
    release();
    forgetBackOffs();
}

void AIDriver::forgetBackOffs() {
    stuckFor_ = backingOff_ = escapeLeft_ = backOffSide_ = 0.f;
    backOffs_ = 0;
}

void AIDriver::update() {
    if (stopped_ || finished_)
        return;
    auto* controller = gameObject().getComponent<VehicleController>();
    if (!controller || !controller->enabled())
        return;
    engine::GameObject* waypoint = nextWaypoint();
    if (!waypoint) {
        // The controller keeps the last values written to it, so without this the vehicle would
        // drive on under the old throttle.
        release();
        return;
    }
    const engine::Vec3 goal = waypoint->transform().position();
    // Both index and object are compared, as the list can change under an unchanged index. A
    // waypoint that merely moves causes no new plan; aim gets its present position each time.
    if (plannedFor_ != currentWaypoint || plannedObject_ != waypoint || replan_) {
        // After a back-off the history must survive: clearing it here would also wipe the
        // escapeLeft_ that unstuck has just set, and the escape would end before it began.
        if (!replan_)
            forgetBackOffs(); // a new waypoint
        route_.plan(world(), transform().position(), goal, kRouteClearance, replan_);
        plannedFor_ = currentWaypoint;
        plannedObject_ = waypoint;
        replan_ = false;
    }
    const RouteFollower::Aim aim = route_.aim(transform().position(), goal, kRoutePassDistance);
    const DriveInput wanted =
        steerToward(transform(), aim.point, controller->maxSpeed, aim.distanceLeft);
    const auto* body = gameObject().getComponent<engine::Rigidbody>();
    const DriveInput in = unstuck(wanted, !body || body->isKinematic, controller->speed());
    controller->throttle = in.throttle;
    controller->steer = in.steer;
}

// Passes `wanted` through unless a reverse or an escape is running, and starts a reverse once
// stuckFor_ reaches stuckTime. The position is recorded before any return, so `moved` covers one
// call's movement and not a whole pause or reverse.
DriveInput AIDriver::unstuck(DriveInput wanted, bool frozen, float speed) {
    const engine::Vec3 here = transform().position();
    const float moved = groundDistance(here, lastPosition_);
    lastPosition_ = here;
    const float dt = engine::runTime().deltaTime;
    if (frozen) { // held by the game, not by a wall
        stuckFor_ = backingOff_ = escapeLeft_ = 0.f;
        return wanted;
    }
    // Reversing swings the nose the other way from the wheel.
    const DriveInput reverse{-kBackOffThrottle, -backOffSide_};
    if (backingOff_ > 0.f) {
        backingOff_ -= dt;
        if (backingOff_ <= 0.f) {
            // With the default 8 m the escapes are 8, 16, 24 and 32 m, and stay at 32 from then
            // on.
            escapeLeft_ = escapeDistance * static_cast<float>(std::min(backOffs_, kLongestEscape));
            replan_ = true;
        }
        return reverse;
    }
    // With no time passed the test below would read 0 < 0, count as not pressing, and throw away
    // the stuck time gathered so far.
    if (dt <= 0.f)
        return wanted;
    DriveInput out = wanted;
    if (escapeLeft_ > 0.f) {
        // Just after the reverse the vehicle may still be rolling backwards; those metres are not
        // part of the escape.
        if (speed > 0.f)
            escapeLeft_ -= moved;
        out = {kEscapeThrottle, 0.f};
    }
    // Scaled by the frame time, so the frame rate does not matter: at 0.02 s, moving less than
    // 0.01 m counts as stuck.
    const bool pressing = out.throttle >= kPressingThrottle && moved < kStuckSpeed * dt;
    stuckFor_ = pressing ? stuckFor_ + dt : 0.f;
    if (stuckFor_ < stuckTime)
        return out;
    if (backOffSide_ == 0.f)
        backOffSide_ = wanted.steer < -kStraightOn ? -1.f : 1.f;
    ++backOffs_;
    stuckFor_ = escapeLeft_ = 0.f;
    backingOff_ = backOffTime;
    // `reverse` was built before the side was chosen, so on a first back-off it would hold no
    // steering. Wanting to go left gives side -1 and so steer 1.
    return {-kBackOffThrottle, -backOffSide_};
}

engine::GameObject* AIDriver::nextWaypoint() {
    // Bounded by one pass over the list, so a looping list of vanished waypoints cannot spin.
    for (std::size_t tries = 0; tries <= waypoints.size(); ++tries) {
        // The index is an open field and may hold anything. Past the end, a looping driver wraps
        // to 0; a negative index finishes the drive even when looping.
        if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size())) {
            if (!loop || waypoints.empty() || currentWaypoint < 0) {
                finished_ = true;
                return nullptr;
            }
            currentWaypoint = 0;
        }
        engine::GameObject* waypoint = waypoints[static_cast<std::size_t>(currentWaypoint)].get();
        if (waypoint && groundDistance(transform().position(), waypoint->transform().position()) >
                            reachDistance)
            return waypoint;
        if (!advance())
            return nullptr;
    }
    // A looping driver whose waypoints are all reached or gone ends here without finished_ set, so
    // it looks again next update and sets off once one is out of reach.
    return nullptr;
}

// With three waypoints, index 2 becomes 3, which wraps to 0 when looping; otherwise the drive
// finishes and the index stays at 3.
bool AIDriver::advance() {
    ++currentWaypoint;
    if (currentWaypoint < static_cast<int>(waypoints.size()))
        return true;
    if (loop) {
        currentWaypoint = 0;
        return true;
    }
    finished_ = true;
    return false;
}

void AIDriver::release() {
    if (auto* controller = gameObject().getComponent<VehicleController>()) {
        controller->throttle = 0.f;
        controller->steer = 0.f;
    }
}

} // namespace kits::vehicles

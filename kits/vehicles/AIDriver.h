#pragma once
// Drives the vehicle controller on its own object along a list of waypoint objects: heads
// for `currentWaypoint`, and once within `reachDistance` of it (on the ground plane) moves on
// to the next. After the last one it starts over when `loop` is set, otherwise it finishes
// and lets go of the controls. Waypoints that no longer exist are passed over.
//
// Between two waypoints with a building in the way it drives by the scene's road graph
// (RouteFollower), planned when it starts for a waypoint.
//
// A driver that keeps its foot down without getting anywhere for `stuckTime` seconds (nose
// against a wall or another vehicle) backs off: `backOffTime` seconds in reverse with the
// wheel turned so that the nose swings round to one side (the side of the way it wants to
// go; head-on, the right), then straight on along its new heading for `escapeDistance`
// metres, and on by the road graph's route from there. Stuck again on the way to the same
// waypoint, it backs off to the same side and goes twice as far, then three times, so it
// works its way round what it ran into. Game time only: a run repeats exactly.
//
// Disabling the driver (or Stop) lets go of the controls; the controller then slows the
// vehicle to a halt. Stop is final for this driver.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"
#include "kits/vehicles/RouteFollower.h"
#include "kits/vehicles/Steering.h"

#include <vector>

namespace kits::vehicles {

class AIDriver : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<AIDriver>& t);

    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float reachDistance = 3.f;
    bool loop = true;
    int currentWaypoint = 0;
    float stuckTime = 1.f;
    float backOffTime = 1.5f;
    float escapeDistance = 8.f;

    bool finished() const { return finished_; }
    bool stopped() const { return stopped_; }
    bool backingOff() const { return backingOff_ > 0.f; }
    void stop();

    void update() override;
    void onDisable() override;

  private:
    // The waypoint to head for, after passing reached and vanished ones; null when done.
    engine::GameObject* nextWaypoint();
    bool advance();
    void release();
    // The controls to give: `wanted`, or those of a back-off while one runs. `speed` is the
    // vehicle's signed speed along its heading.
    DriveInput unstuck(DriveInput wanted, bool frozen, float speed);
    void forgetBackOffs();

    bool finished_ = false;
    bool stopped_ = false;
    RouteFollower route_;
    int plannedFor_ = -1;                               // the waypoint the route leads to
    const engine::GameObject* plannedObject_ = nullptr; // compared only, never followed
    engine::Vec3 lastPosition_{0.f};
    float stuckFor_ = 0.f;    // seconds of pressing on without moving
    float backingOff_ = 0.f;  // seconds of reversing left
    float escapeLeft_ = 0.f;  // metres of driving straight on left
    bool replan_ = false;     // take the roads once the back-off is over
    float backOffSide_ = 0.f; // the way the nose swings (1 right, -1 left), 0 before the first
    int backOffs_ = 0;        // on the way to the current waypoint
};

} // namespace kits::vehicles

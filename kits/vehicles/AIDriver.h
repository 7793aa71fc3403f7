#pragma once
// Drives the vehicle controller on its own object along a list of waypoint objects: heads
// for `currentWaypoint`, and once within `reachDistance` of it (on the ground plane) moves on
// to the next. After the last one it starts over when `loop` is set, otherwise it finishes
// and lets go of the controls. Waypoints that no longer exist are passed over.
//
// Between two waypoints with a building in the way it drives by the scene's road graph
// (RouteFollower), planned when it starts for a waypoint.
//
// Disabling the driver (or Stop) lets go of the controls; the controller then slows the
// vehicle to a halt. Stop is final for this driver.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "kits/vehicles/RouteFollower.h"

#include <vector>

namespace engine::meta {
template <class T> class TypeBuilder;
}

namespace kits::vehicles {

class VehicleController;

class AIDriver : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<AIDriver>& t);

    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float reachDistance = 3.f;
    bool loop = true;
    int currentWaypoint = 0;

    bool finished() const { return finished_; }
    bool stopped() const { return stopped_; }
    void stop();

    void update() override;
    void onDisable() override;

  private:
    // The waypoint to head for, after passing reached and vanished ones; null when done.
    engine::GameObject* nextWaypoint();
    bool advance();
    void release();

    bool finished_ = false;
    bool stopped_ = false;
    RouteFollower route_;
    int plannedFor_ = -1;                               // the waypoint the route leads to
    const engine::GameObject* plannedObject_ = nullptr; // compared only, never followed
};

} // namespace kits::vehicles

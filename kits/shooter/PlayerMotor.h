#pragma once
// Walking for the on-foot player without touch controls (scenarios, the console game): on
// the rig's body, WalkTo sets a point, and each frame the object's Rigidbody is given a
// horizontal velocity of walkSpeed toward it on the ground plane (the physics steps move it;
// gravity keeps the vertical part) until it is within stopDistance, where it stops.
//
// When a building stands on the straight way and the scene has a road graph, the walk follows
// the roads (the vehicles kit's RouteFollower, shared with the drivers), then goes on to the
// point.
//
// A kinematic body is a player the game froze: the motor leaves it alone, and the walk goes
// on once it may move again. Switching the motor off (the player leaves foot for a vehicle)
// stops the body and ends the walk, so coming back on foot elsewhere starts no old walk.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "kits/vehicles/RouteFollower.h"

#include <optional>

namespace kits::shooter {

class PlayerMotor : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<PlayerMotor>& t);

    float walkSpeed = 4.5f;   // metres a second
    float stopDistance = 1.f; // how close a walk must get, on the ground plane

    // Walks for `point` (its height is ignored) from the next frame on.
    void WalkTo(engine::Vec3 point);
    // Ends the walk and stands still.
    void Stop();
    bool isWalking() const { return destination_.has_value(); }

    void update() override;
    void onDisable() override;

  private:
    void halt(engine::Rigidbody& body);

    std::optional<engine::Vec3> destination_;
    vehicles::RouteFollower route_;
    bool planned_ = false; // the route is planned in the first frame of the walk
};

} // namespace kits::shooter

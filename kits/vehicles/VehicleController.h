#pragma once
// Arcade vehicle physics for the car and the motorbike: throttle and steering in [-1, 1]
// drive the object's Rigidbody. Speed eases toward throttle x maxSpeed at `acceleration`,
// steering yaws the object at up to `turnRate` degrees a second (less while nearly still, as
// a wheel cannot turn a parked car), and the body's horizontal velocity is set along the
// heading; gravity keeps its vertical part. When something else changes that velocity (a
// stop, a placement that clears it), the speed carries on from the body's new velocity. A
// kinematic body is a vehicle the game froze: the controller leaves it alone.
//
// Inputs come from on-screen controls, from an AIDriver on the same object, or from
// driveTo(), which steers for a point until within `reachDistance` (headless play); a
// disabled controller forgets that point. driveTo goes straight when the way is clear and by
// the scene's road graph when a building stands in it (RouteFollower).
//
// Engine sounds are the AudioSources in the vehicle's children: started when the controller
// is enabled, stopped when it is disabled.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "kits/vehicles/RouteFollower.h"

#include <optional>

namespace kits::vehicles {

class VehicleController : public engine::Component {
  public:
    float throttle = 0.f;
    float steer = 0.f;
    float maxSpeed = 20.f;     // metres a second at full throttle
    float acceleration = 8.f;  // change of speed, metres a second per second
    float turnRate = 60.f;     // degrees a second at full steering
    float reachDistance = 2.f; // how close driveTo must get

    // Signed speed along the heading (negative when reversing).
    float speed() const { return speed_; }

    // Drives for `target` until within reachDistance, then brakes to a stop.
    void driveTo(engine::Vec3 target);
    void cancelDrive();
    bool isDrivingTo() const { return destination_.has_value(); }

    void start() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

  protected:
    VehicleController(float maxSpeed, float acceleration, float turnRate);
    template <class T> static void describeVehicle(engine::meta::TypeBuilder<T>& t);

  private:
    void followDestination();
    void move(engine::Rigidbody& body, float dt);
    void followOutsideChange(const engine::Rigidbody& body);
    void halt(engine::Rigidbody* body);
    void playSounds(bool on);

    float speed_ = 0.f;
    engine::Vec2 given_{0.f}; // the horizontal velocity (x, z) last given to the body
    std::optional<engine::Vec3> destination_;
    RouteFollower route_;
    bool started_ = false;
};

// The player's and the traffic's car.
class CarController : public VehicleController {
  public:
    CarController() : VehicleController(20.f, 8.f, 60.f) {}
    static void describe(engine::meta::TypeBuilder<CarController>& t);
};

// The motorbike: quicker off the line and tighter in the turns than a car.
class BikeController : public VehicleController {
  public:
    BikeController() : VehicleController(18.f, 10.f, 90.f) {}
    static void describe(engine::meta::TypeBuilder<BikeController>& t);
};

} // namespace kits::vehicles

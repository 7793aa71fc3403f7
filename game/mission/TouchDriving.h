#pragma once
// On the car's or the bike's on-screen controls: while they are showing, the steering and
// pedal axes of the touch controls drive the vehicle the player is in (the kept car or the
// kept bike of the level controller). Taking the controls ends a headless drive to a point;
// with the controls at rest the controller is left to whatever else drives it.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "kits/KitsFwd.h"

#include <string>

namespace game {

enum class DrivenVehicle { Car, Bike };

class TouchDriving : public engine::Component {
  public:
    DrivenVehicle vehicle = DrivenVehicle::Car;
    std::string steeringAxis = "Steering";
    std::string throttleAxis = "Throttle";

    void update() override;
    void onDisable() override;

    // The controller these controls drive now, or null.
    kits::vehicles::VehicleController* controller() const;

    static void describe(engine::meta::TypeBuilder<TouchDriving>& t);

  private:
    bool driving_ = false; // the axes were off rest last frame
};

} // namespace game

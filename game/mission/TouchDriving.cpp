/*
 * Passes the touch steering and throttle axes to the car or bike kept by the level controller.
 * update() writes to the vehicle only while an axis is off rest, plus one frame after release to
 * zero the inputs, and otherwise leaves it alone. driving_ remembers which case applied last, and
 * onDisable() uses it to let go of a vehicle still being driven.
 */
#include "game/mission/TouchDriving.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"
#include "kits/touch/TouchInput.h"
#include "kits/vehicles/VehicleController.h"

#include <algorithm>

namespace game {

// Looked up on each use, so a bike or first car replaced in the level controller is picked up by
// the next call.
kits::vehicles::VehicleController* TouchDriving::controller() const {
    const LevelManager* level = LevelManager::Instance();
    if (!level)
        return nullptr;
    engine::GameObject* v = nullptr;
    if (vehicle == DrivenVehicle::Bike)
        v = level->CurrentBike.get();
    else if (!level->cars.empty())
        v = level->cars.front().get();
    return v ? v->getComponent<kits::vehicles::VehicleController>() : nullptr;
}

void TouchDriving::update() {
    const kits::touch::TouchInput& in = kits::touch::TouchInput::current();
    const float steer = std::clamp(in.axis(steeringAxis), -1.f, 1.f);
    const float throttle = std::clamp(in.axis(throttleAxis), -1.f, 1.f);
    const bool wanted = steer != 0.f || throttle != 0.f;
    // For example, steer 0.4 and then 0: the first resting frame still passes, as driving_ is
    // true, and writes zeros; the next one returns here.
    if (!wanted && !driving_)
        return;
    driving_ = wanted;
    kits::vehicles::VehicleController* c = controller();
    if (!c)
        return;
    if (wanted)
        c->cancelDrive();
    c->steer = steer;
    c->throttle = throttle;
}

void TouchDriving::onDisable() {
    if (!driving_)
        return;
    driving_ = false;
    if (kits::vehicles::VehicleController* c = controller())
        c->steer = c->throttle = 0.f;
}

void TouchDriving::describe(engine::meta::TypeBuilder<TouchDriving>& t) {
    t.updatePhase(engine::UpdatePhase::Input)
        .field("vehicle", &TouchDriving::vehicle)
        .help("which kept vehicle of the level the controls drive: Car or Bike")
        .field("steeringAxis", &TouchDriving::steeringAxis)
        .help("the touch controls' axis read as the wheel")
        .field("throttleAxis", &TouchDriving::throttleAxis)
        .help("the touch controls' axis read as the pedal");
}

} // namespace game

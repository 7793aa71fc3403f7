/*
 * Freezes and releases vehicles through one helper that flips physics, player control and AI
 * together, and takes minimap markers off.
 */
#include "game/mission/VehicleStop.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "kits/minimap/Minimap.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/VehicleController.h"

namespace game {

namespace {

// Components are sought on the given object alone, so callers pass the vehicle's root; a missing
// one is skipped. `isKinematic` is the inverse of `running`, as a kinematic body ignores forces.
void setVehicleRunning(engine::GameObject& vehicle, bool running) {
    if (auto* body = vehicle.getComponent<engine::Rigidbody>())
        body->isKinematic = !running;
    if (auto* controller = vehicle.getComponent<kits::vehicles::VehicleController>())
        controller->setEnabled(running);
    if (auto* driver = vehicle.getComponent<kits::vehicles::AIDriver>())
        driver->setEnabled(running);
}

} // namespace

void freezeVehicle(engine::GameObject& vehicle) {
    setVehicleRunning(vehicle, false);
}

void releaseVehicle(engine::GameObject& vehicle) {
    setVehicleRunning(vehicle, true);
}

void removeMarker(engine::GameObject& vehicle) {
    if (auto* marker = vehicle.getComponent<kits::minimap::MinimapMarker>())
        marker->remove();
}

} // namespace game

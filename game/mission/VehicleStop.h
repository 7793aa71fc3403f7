#pragma once
// Stopping and releasing a car-controller vehicle as the mission objects do: the body frozen
// (kinematic), the car controller and the AI driver switched off; released, all three back.

#include "engine/EngineFwd.h"

namespace game {

void freezeVehicle(engine::GameObject& vehicle);
void releaseVehicle(engine::GameObject& vehicle);
// Takes the vehicle's minimap marker off the map at once (it stays off for good).
void removeMarker(engine::GameObject& vehicle);

} // namespace game

/*
 * Measures the distance to the target every frame until it first falls below Dis, then acts once
 * on the vehicle according to its kind. The isStop flag ends the polling for good.
 */
#include "game/mission/StopCar.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/mission/VehicleStop.h"

#include <glm/geometric.hpp>

namespace game {

namespace {
constexpr float shotPeriod = 2.f; // game time
}

void StopCar::update() {
    if (!target || isStop)
        return;
    // Strictly closer than Dis is needed: with 20, a distance of exactly 20 still waits.
    if (glm::length(target->transform().position() - transform().position()) >= Dis)
        return;
    isStop = true;
    engine::GameObject* vehicle = Player.get();
    if (!vehicle)
        return;
    // The car case wins if both flags are set; with neither set, isStop is latched but the vehicle
    // is left alone.
    if (IsCar) {
        freezeVehicle(*vehicle);
    } else if (isHelicopter) {
        freezeVehicle(*vehicle);
        vehicle->transform().lookAt(target->transform().position());
        // The first call has no delay; later ones follow every shotPeriod.
        invokeRepeating("ShootGunHelicopter", 0.f, shotPeriod);
    }
}

// Shows the flash and leaves it on: nothing here hides it again.
void StopCar::ShootGunHelicopter() {
    engine::setActive(flush, true);
}

void StopCar::describe(engine::meta::TypeBuilder<StopCar>& t) {
    t.field("target", &StopCar::target)
        .field("Dis", &StopCar::Dis)
        .field("Player", &StopCar::Player)
        .field("isStop", &StopCar::isStop)
        .field("IsCar", &StopCar::IsCar)
        .field("isHelicopter", &StopCar::isHelicopter)
        .field("flush", &StopCar::flush)
        .op("ShootGunHelicopter", &StopCar::ShootGunHelicopter);
}

} // namespace game

/*
 * Watches the distance between this object and target, and stops the vehicle in Player the first
 * time it falls below Dis. The check in update() runs until isStop latches; then the kind flags
 * decide what happens. A car is only frozen, while a helicopter is also aimed and starts a
 * repeating ShootGunHelicopter().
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
    if (glm::length(target->transform().position() - transform().position()) >= Dis)
        return;
    // Latched before the vehicle is looked up, so the stop is tried once, even when Player is
    // empty.
    isStop = true;
    engine::GameObject* vehicle = Player.get();
    if (!vehicle)
        return;
    // IsCar wins when both flags are set; with neither, only isStop changes.
    if (IsCar) {
        freezeVehicle(*vehicle);
    } else if (isHelicopter) {
        freezeVehicle(*vehicle);
        // Aimed once, at where the target is now; later moves of the target are not followed.
        vehicle->transform().lookAt(target->transform().position());
        // The string matches the op name given in describe().
        invokeRepeating("ShootGunHelicopter", 0.f, shotPeriod);
    }
}

// Shows the flash and leaves it on: nothing here hides it again.
void StopCar::ShootGunHelicopter() {
    engine::setActive(flush, true);
}

void StopCar::describe(engine::meta::TypeBuilder<StopCar>& t) {
    t.field("target", &StopCar::target)
        .help("what the vehicle is stopped for when it comes near")
        .field("Dis", &StopCar::Dis)
        .help("how near the target must come, in metres")
        .field("Player", &StopCar::Player)
        .help("the vehicle to stop")
        .field("isStop", &StopCar::isStop)
        .help("the vehicle has stopped")
        .field("IsCar", &StopCar::IsCar)
        .help("the vehicle is a car: its body is frozen where it stands")
        .field("isHelicopter", &StopCar::isHelicopter)
        .help("a helicopter: it turns to the target and fires every 2 s once stopped")
        .field("flush", &StopCar::flush)
        .help("the helicopter's muzzle flash")
        .op("ShootGunHelicopter", &StopCar::ShootGunHelicopter)
        .help("one shot: shows the muzzle flash (and leaves it on)");
}

} // namespace game

#include "game/mission/BikeEnter.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"
#include "game/mission/BikeDrop.h"

namespace game {

namespace {

constexpr float enterDelay = 0.1f; // game time between the tap and the mount

bool isBike(const engine::Collider& collider) {
    return collider.gameObject().compareTag("Bike");
}

} // namespace

void BikeEnter::onEnable() {
    if (LevelManager* controller = LevelManager::Instance())
        Vehicle = controller->CurrentBike;
}

void BikeEnter::onTriggerEnter(engine::Collider& other) {
    if (!isBike(other))
        return;
    Vehicle = &other.gameObject();
    setActive(BikeEnterBtn, true);
}

void BikeEnter::onTriggerExit(engine::Collider& other) {
    if (!isBike(other))
        return;
    Vehicle.reset();
    setActive(BikeEnterBtn, false);
}

void BikeEnter::CarEnter() {
    invoke("enter", enterDelay);
}

// The bike is read only now: one that left the trigger during the delay is not mounted, though
// the player has already stopped counting as on foot.
void BikeEnter::enter() {
    if (LevelManager* controller = LevelManager::Instance())
        controller->isShooter = false;
    if (Vehicle) {
        // "Act" goes to the bike's object, so every component there with an Act hears it.
        if (auto* drop = Vehicle->getComponentInParent<BikeDrop>())
            drop->sendMessage("Act", false);
    }
    setActive(BikeEnterBtn, false);
}

void BikeEnter::describe(engine::meta::TypeBuilder<BikeEnter>& t) {
    t.field("BikeEnterBtn", &BikeEnter::BikeEnterBtn)
        .help("the HUD enter button, shown while a bike is in the zone")
        .field("Vehicle", &BikeEnter::Vehicle)
        .help("the bike in reach, or empty")
        .op("CarEnter", &BikeEnter::CarEnter)
        .help("the enter button: mounts the bike in reach a tenth of a second later")
        .op("enter", &BikeEnter::enter)
        .help("the delayed mount: asks the bike in reach to act");
}

} // namespace game

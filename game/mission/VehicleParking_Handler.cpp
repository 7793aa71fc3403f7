/*
 * Runs a parking bay from its trigger callbacks. Repeated stays raise the shared HUD fill, leaving
 * empties it, and a stay that finds it full sets once and starts DelayedManager(). That routine
 * counts the objective and then either asks for the level's outcome or hands the vehicle over to
 * the next stage, and ends by switching this bay off and the next one on. An AI bay also acts on
 * entry, freezing the car and switching itself off. The routine spans several frames, so it looks
 * up the controller and the collider again after its waits.
 */
#include "game/mission/VehicleParking_Handler.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/mission/BikeDrop.h"
#include "game/mission/VehicleStop.h"
#include "game/state/GameManager.h"
#include "kits/minimap/Minimap.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/VehicleController.h"

namespace game {

namespace {

constexpr const char* parkedStatus = "Parked";
// The fill goes in two steps of continuous presence, so a vehicle brushing the bay for a
// single physics step leaves it empty once it leaves.
constexpr float fillStep = 0.5f;
constexpr float fadeDuration = 2.f;
constexpr double getOutDelay = 0.4; // real time after the fade starts

// Null when the level, its filler object or the Image is absent; onTriggerStay() then makes no
// progress.
engine::ui::Image* filler() {
    LevelManager* controller = LevelManager::Instance();
    if (!controller || !controller->parkingFiller)
        return nullptr;
    return controller->parkingFiller->getComponent<engine::ui::Image>();
}

void setKinematic(engine::GameObject& o) {
    if (auto* body = o.getComponent<engine::Rigidbody>())
        body->isKinematic = true;
}

} // namespace

// "Player" colliders count in any bay, "Bike" ones only with carParking set.
bool VehicleParking_Handler::accepted(const engine::Collider& other) const {
    const engine::GameObject& o = other.gameObject();
    return o.compareTag("Player") || (carParking && o.compareTag("Bike"));
}

void VehicleParking_Handler::onTriggerEnter(engine::Collider& other) {
    if (!isAI)
        return;
    // The car's root and its parts reach the same driver: the nearest one up from the collider.
    if (auto* driver = other.gameObject().getComponentInParent<kits::vehicles::AIDriver>())
        stopAICar(driver->gameObject());
}

// Freezes the driver's whole object, not just the part that touched the trigger, and takes its
// marker off the minimap.
void VehicleParking_Handler::stopAICar(engine::GameObject& carObject) {
    freezeVehicle(carObject);
    if (auto* marker = carObject.getComponent<kits::minimap::MinimapMarker>())
        marker->hide();
    gameObject().setActive(false);
}

void VehicleParking_Handler::onTriggerStay(engine::Collider& other) {
    if (!accepted(other))
        return;
    engine::ui::Image* fill = filler();
    if (!fill)
        return;
    engine::Log& log = engine::runLog();
    log.info(LevelManager::Instance()->gameObject().name());
    log.info(fill->gameObject().name());
    fill->gameObject().setActive(true);
    // The exact comparison holds because 0, 0.5 and 1 have exact float values. The step that
    // reaches 1 returns here too, so parking begins on the following stay. Once the bay is done
    // the fill no longer rises, although the vehicle may still be inside.
    if (fill->fillAmount() != 1.f) {
        if (!once)
            fill->setFillAmount(fill->fillAmount() + fillStep);
        return;
    }
    if (once)
        return;
    // Set before the routine starts, so further stays, or a second collider of the same vehicle,
    // cannot start another and count the objective twice.
    once = true;
    startRoutine(DelayedManager(engine::Ref<engine::Collider>(other)));
}

void VehicleParking_Handler::onTriggerExit(engine::Collider& other) {
    if (!accepted(other))
        return;
    if (engine::ui::Image* fill = filler()) {
        fill->setFillAmount(0.f);
        fill->gameObject().setActive(false);
    }
}

// Takes a Ref, not a plain reference, because the collider may be gone by the time a wait ends.
engine::Routine VehicleParking_Handler::DelayedManager(engine::Ref<engine::Collider> col) {
    if (engine::ui::Image* fill = filler())
        fill->setFillAmount(0.f);
    GameManager::Instance().GameStatus = std::string(parkedStatus);
    // Counted before the wait below, so OnLevelCheck() runs with this bay already taken off
    // Objectives.
    if (LevelManager* controller = LevelManager::Instance())
        --controller->Objectives;
    co_await engine::nextFrame();
    // The last bay neither freezes the vehicle nor moves the spawn point; it only asks for the
    // outcome.
    if (isFinal) {
        if (LevelManager* controller = LevelManager::Instance())
            controller->OnLevelCheck(false);
    } else if (engine::Collider* parked = col.get()) {
        bool isBike = false;
        const engine::Ref<engine::GameObject> vehicle(
            freezePlayerVehicle(parked->gameObject(), isBike));
        if (vehicle) {
            if (LevelManager* controller = LevelManager::Instance())
                controller->Fade(fadeDuration, 0.f);
            // Real time, so the wait lasts the same whatever the game's time scale.
            co_await engine::realtime(getOutDelay);
            // The vehicle is tested again, as it may have been destroyed during the wait; a car
            // has no rider to take off and goes straight on.
            BikeDrop* drop = isBike && vehicle ? vehicle->getComponent<BikeDrop>() : nullptr;
            if (drop) {
                drop->GetOut();
                // The dismount switches the bike off a frame later: the next stage brings the
                // same bike back, so it starts once the dismount is over.
                auto dismounted =
                    engine::until([vehicle] { return !vehicle || !vehicle->activeSelf(); });
                co_await dismounted;
            }
        }
        // The spawn point has to move before SpawnPlayer(), or the next stage would start from its
        // old place.
        if (engine::Collider* still = col.get())
            moveSpawnPoint(still->gameObject());
        if (LevelManager* controller = LevelManager::Instance())
            controller->SpawnPlayer();
        // Frozen for the hand-over only: the next stage drives the same bike or car again.
        engine::Rigidbody* body = vehicle ? vehicle->getComponent<engine::Rigidbody>() : nullptr;
        if (body)
            body->isKinematic = false;
    }
    // Runs for final and other bays alike, even when the collider has gone.
    for (const ObjectRef& companion : companionObjects)
        engine::setActive(companion, false);
    // Switches off the parent, the bay object that holds this trigger.
    if (engine::GameObject* bay = gameObject().parent())
        bay->setActive(false);
    engine::setActive(nextBay, true);
}

// A bike first, then a car, each on the collider's object or its nearest parent.
engine::GameObject* VehicleParking_Handler::freezePlayerVehicle(engine::GameObject& from,
                                                                bool& isBike) {
    // Stays null when neither component is found; the caller then skips the fade and the dismount
    // but still moves the level on.
    engine::GameObject* vehicle = nullptr;
    if (auto* drop = from.getComponentInParent<BikeDrop>()) {
        vehicle = &drop->gameObject();
        isBike = true;
    } else if (auto* car = from.getComponentInParent<kits::vehicles::VehicleController>()) {
        vehicle = &car->gameObject();
    }
    if (vehicle)
        setKinematic(*vehicle);
    return vehicle;
}

// A pure heading: no pitch or roll survives into the next stage.
void VehicleParking_Handler::moveSpawnPoint(const engine::GameObject& parked) {
    const LevelManager* controller = LevelManager::Instance();
    // Current is 1-based: 3 reads Levels[2], while 0 or a number past the list leaves the spawn
    // point alone.
    if (!controller || controller->Current < 1 ||
        controller->Current > static_cast<int>(controller->Levels.size()))
        return;
    const LevelData* level =
        controller->Levels[static_cast<std::size_t>(controller->Current - 1)].get();
    if (!level || !level->SpawnPoint)
        return;
    // parked is the object of the collider that filled the bay, which may be a part of the vehicle
    // rather than its root.
    const engine::GameObject& from = nextSpawnPoint ? *nextSpawnPoint : parked;
    engine::Transform& spawn = level->SpawnPoint->transform();
    spawn.setPosition(from.transform().position());
    spawn.setEulerAngles(engine::Vec3(0.f, from.transform().eulerAngles().y, 0.f));
}

void VehicleParking_Handler::describe(engine::meta::TypeBuilder<VehicleParking_Handler>& t) {
    using V = VehicleParking_Handler;
    t.field("carParking", &V::carParking)
        .help("bikes count too (\"Bike\"-tagged colliders)")
        .field("isFinal", &V::isFinal)
        .help("the level's last bay: parking here decides the level")
        .field("isAI", &V::isAI)
        .help("stops the first AI-driven car that enters, then switches off")
        .field("nextSpawnPoint", &V::nextSpawnPoint)
        .help("where the next stage starts; empty: where the vehicle was parked")
        .field("companionObjects", &V::companionObjects)
        .help("switched off with the bay once it is done")
        .field("nextBay", &V::nextBay)
        .help("the next bay, switched on once this one is done; empty for the last")
        .field("once", &V::once)
        .help("the bay is done");
}

} // namespace game

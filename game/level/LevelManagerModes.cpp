// The level controller's player modes: the stages of a level, the switches between on foot,
// the kept car and the kept bike, and the buttons the trigger zones offer.

#include "engine/loop/Run.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sched/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/level/BikeStage.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelShared.h"
#include "game/level/PlayerTrigger.h"
#include "game/state/GameManager.h"
#include "kits/minimap/Minimap.h"
#include "kits/shooter/WeaponManager.h"

#include <array>

namespace game {

using namespace level;

namespace {

constexpr float onFootSettleTime = 1.f;  // real seconds before the player falls free
constexpr float transitionFadeIn = 0.1f; // real seconds to black
constexpr float transitionFadeOut = 1.f; // real seconds back to clear
constexpr float zoomPulseScale = 1.2f;
constexpr float zoomPulseTime = 1.f;

// What a switch into a mode does besides tearing the old one down and placing the new avatar.
struct ModeSwitch {
    PlayerType mode;
    float groundHeight; // the spawn point's height of the gameplay scene for this mode
    // The button that offers the mode, hidden once the player is in it.
    engine::Ref<engine::GameObject> LevelManager::*offeredBy;
    // In a vehicle the zone that offered it goes and the on-foot button shows; on foot the
    // zone comes back.
    bool inVehicle;
    float transitionHold; // real seconds of black after the new avatar is up
};

constexpr std::array<ModeSwitch, 3> modeSwitches{{
    {PlayerType::Shooter, -58.32f, &LevelManager::shootingButton, false, 1.f},
    {PlayerType::Car, -55.5f, &LevelManager::carButton, true, 0.35f},
    {PlayerType::Bike, -57.63271f, &LevelManager::bikeButton, true, 0.35f},
}};
// switchInto uses the mode's number as an index into the table, so reordering the rows or the
// enumerators would give a mode another mode's height and buttons. This stops the build instead.
static_assert(modeSwitches[0].mode == PlayerType::Shooter &&
                  modeSwitches[1].mode == PlayerType::Car &&
                  modeSwitches[2].mode == PlayerType::Bike,
              "one row per mode, in the order of its number");

// A number outside the table falls back to the on-foot row; a negative one becomes a huge index in
// the cast and falls back too.
const ModeSwitch& switchInto(PlayerType mode) {
    const auto index = static_cast<std::size_t>(mode);
    return index < modeSwitches.size() ? modeSwitches[index] : modeSwitches[0];
}

// Does nothing if the object is missing or has no rigid body, so callers need not check.
void setKinematic(const engine::Ref<engine::GameObject>& object, bool kinematic) {
    if (!object)
        return;
    if (auto* body = object->getComponent<engine::Rigidbody>())
        body->isKinematic = kinematic;
}

void placeAt(engine::GameObject& object, const engine::GameObject& place) {
    object.transform().setPosition(place.transform().position());
    object.transform().setRotation(place.transform().rotation());
}

} // namespace

// ------------------------------------------------------------------------------- stages

void LevelManager::SpawnPlayer() {
    ++currentPlayerID;
    if (!currentLevel || currentPlayerID >= static_cast<int>(currentLevel->playerType.size()))
        return;
    playerType = currentLevel->playerType[static_cast<std::size_t>(currentPlayerID)];
    isShooter = false;
    setActive(carCameraObject, false);
    setActive(carControls, false);
    // The car and its controls go off whatever the new stage is; ChangePlayer turns them on again
    // if it is a car stage.
    if (engine::GameObject* car = keptCar())
        car->setActive(false);
    ChangePlayer();
}

// Only sets up the avatar for playerType. The old mode must already be torn down, which
// SpawnPlayer and switchMode each do before control gets here.
void LevelManager::ChangePlayer() {
    switch (playerType) {
    case PlayerType::Shooter:
        placeOnFoot();
        break;
    case PlayerType::Car:
        placeCar();
        break;
    case PlayerType::Bike:
        placeBike();
        break;
    }
}

void LevelManager::placeOnFoot() {
    // Both calls just redraw the HUD counter: free play shows the civilian count, other chapters
    // show the kills.
    if (chapterIndex == freePlayChapter)
        CivilianKilled();
    else
        UpdateKillCount();
    // The body is held before it is moved, so physics does not pull the player away from the spot
    // while the level settles.
    setKinematic(PlayerMain, true);
    if (PlayerMain && currentLevel) {
        // A sniper is placed at the post and stays kinematic, since no release is started here.
        // Any other player is released by DelayedKinematica after one real second.
        if (currentLevel->isSniper) {
            if (currentLevel->sniperTransform)
                placeAt(*PlayerMain, *currentLevel->sniperTransform);
        } else {
            if (currentLevel->SpawnPoint)
                placeAt(*PlayerMain, *currentLevel->SpawnPoint);
            startRoutine(DelayedKinematica(onFootSettleTime));
        }
    }
    isShooter = true;
    startRoutine(DelayedEnabler());
}

void LevelManager::placeCar() {
    engine::GameObject* car = keptCar();
    if (!car)
        return; // a car stage needs a kept car
    // After a switch this point lies where the previous avatar stood, because moveSpawnPointTo has
    // moved it there, so the car appears at the player's last position.
    if (currentLevel && currentLevel->SpawnPoint)
        placeAt(*car, *currentLevel->SpawnPoint);
    car->setActive(true);
    setMinimapTarget(car);
    setActive(carControls, true);
    setActive(carCameraObject, true);
}

void LevelManager::placeBike() {
    if (auto* spawner = gameObject().getComponent<BikeStarter>())
        spawner->StartSpawn();
}

engine::Routine LevelManager::DelayedKinematica(float delay) {
    co_await engine::realtime(delay);
    setKinematic(PlayerMain, false);
}

// Second half of placeOnFoot: it waits about one frame, then switches on the shooter rig and the
// level's enemies and points the minimap at the first-person camera.
engine::Routine LevelManager::DelayedEnabler() {
    const float oneFrame = engine::runTime().deltaTime;
    co_await engine::realtime(oneFrame);
    if (ShooterObject) {
        // The rack picks its first weapon when the rig first starts.
        if (auto* rack = ShooterObject->getComponentInChildren<kits::shooter::WeaponManager>(true))
            rack->isSniperLevel = currentLevel && currentLevel->isSniper;
        ShooterObject->setActive(true);
    }
    if (currentLevel)
        setActive(currentLevel->AIEnemies, true);
    setMinimapTarget(fpsCamera.get());
    GameManager::Instance().GameStatus = std::string();
    if (currentLevel && currentLevel->isSniper)
        startSniperPost();
}

void LevelManager::startSniperPost() {
    // The sniper is fixed at the post, so the run and joystick controls are hidden.
    setActive(run, false);
    setActive(joystick, false);
    // The zoom button grows to 1.2 times its size and shrinks back without end, as a loop count of
    // -1 repeats forever.
    if (zoomButton)
        engine::tween::scale(*zoomButton, zoomPulseScale, zoomPulseTime)
            .loops(-1, engine::tween::LoopType::Yoyo);
    if (fpsCamera) {
        if (auto* camera = fpsCamera->getComponent<engine::render::Camera>())
            camera->farClipPlane *= 2.f;
    }
}

// ------------------------------------------------------------------------------ switches

bool LevelManager::DisableCurrentConfiguration(PlayerType currentPlayerType,
                                               PlayerType desiredCurrentType) {
    // False means the player is already in that mode and nothing was changed; switchMode then
    // stops. True means the old mode is down and the new one has yet to be placed.
    if (currentPlayerType == desiredCurrentType)
        return false;
    // Read the old avatar before its teardown: a dismount switches the bike off.
    engine::GameObject* avatar = avatarOf(currentPlayerType);
    tearDown(currentPlayerType);
    if (avatar)
        moveSpawnPointTo(*avatar, desiredCurrentType);
    return true;
}

void LevelManager::tearDown(PlayerType mode) {
    switch (mode) {
    case PlayerType::Shooter:
        isShooter = false;
        // Only the shooter rig goes off here. PlayerMain, the avatar whose position is read for
        // the switch, is not touched.
        setActive(ShooterObject, false);
        break;
    case PlayerType::Car:
        setActive(carCameraObject, false);
        setActive(carControls, false);
        // Every car is switched off, not just the kept one at index 0.
        for (const ObjectRef& car : cars)
            setActive(car, false);
        break;
    case PlayerType::Bike:
        if (CurrentBike) {
            if (auto* drop = CurrentBike->getComponent<BikeDismounter>())
                drop->BikeExitbtn();
        }
        break;
    }
}

// May return null, for example with no kept car or bike; the spawn point then stays where it was.
engine::GameObject* LevelManager::avatarOf(PlayerType mode) const {
    switch (mode) {
    case PlayerType::Shooter:
        return PlayerMain.get();
    case PlayerType::Car:
        return keptCar();
    case PlayerType::Bike:
        return CurrentBike.get();
    }
    return nullptr;
}

// Carries the old avatar's place over to the new one through the level's spawn point. Only the
// height is replaced, with that of the new mode: leaving an avatar at (10, -50, 20) for the car
// puts the point at (10, -55.5, 20). The point stays moved for later placements.
void LevelManager::moveSpawnPointTo(const engine::GameObject& avatar, PlayerType mode) {
    if (!currentLevel || !currentLevel->SpawnPoint)
        return;
    engine::Transform& spawn = currentLevel->SpawnPoint->transform();
    const engine::Vec3 at = avatar.transform().position();
    spawn.setPosition(engine::Vec3(at.x, switchInto(mode).groundHeight, at.z));
    spawn.setRotation(avatar.transform().rotation());
}

void LevelManager::MakeMeACar() {
    switchMode(PlayerType::Car);
}

void LevelManager::MakeMeABike() {
    switchMode(PlayerType::Bike);
}

void LevelManager::MakeMeAShooter() {
    switchMode(PlayerType::Shooter);
}

// The one path for every switch: tear down the old mode, update the trigger zone and the buttons,
// then let DelayedChangePlayer place the new avatar behind a black screen.
void LevelManager::switchMode(PlayerType mode) {
    if (!DisableCurrentConfiguration(playerType, mode))
        return;
    const ModeSwitch& into = switchInto(mode);
    setCurrentTriggerActive(!into.inVehicle);
    // The table stores a pointer to a member, so each row names its own button on this manager.
    setActive(this->*into.offeredBy, false);
    if (into.inVehicle)
        setActive(shootingButton, true);
    // Set before the routine starts, because ChangePlayer reads it once the screen is black. It
    // also makes a second press for the same mode return early.
    playerType = mode;
    startRoutine(DelayedChangePlayer(into.transitionHold));
}

void LevelManager::leaveBike() {
    if (isShooter)
        return;
    // Must be stored before MakeMeAShooter overwrites playerType; rideAgain reads it to choose
    // between car and bike.
    vehicleLeft_ = playerType;
    MakeMeAShooter();
    setActive(bikeExitButton, false);
    setActive(bikeSpawnButton, true);
    crosshire(true);
}

// Back into the vehicle the player got out of: the car after a chase at the wheel.
void LevelManager::rideAgain() {
    if (vehicleLeft_ == PlayerType::Car) {
        // Nothing changes if the player is already in the car or no car is kept, so the button
        // that offers the ride stays visible.
        if (playerType == PlayerType::Car || !keptCar())
            return;
        setActive(bikeSpawnButton, false);
        MakeMeACar();
        return;
    }
    if (playerType == PlayerType::Bike || !CurrentBike)
        return;
    setActive(bikeSpawnButton, false);
    setActive(bikeExitButton, true); // shows with the bike's controls once mounted
    MakeMeABike();
}

void LevelManager::setCurrentTriggerActive(bool active) const {
    // There may be no current zone, in which case nothing is toggled.
    if (PlayerTrigger* zone = PlayerTrigger::currentTrigger())
        zone->gameObject().setActive(active);
}

// Real time throughout, so a slowed game does not stretch the transition. For a car or bike the
// swap comes at 0.1 seconds and the fade back starts at 0.45; on foot the longer hold moves that
// to 1.1.
engine::Routine LevelManager::DelayedChangePlayer(float delay) {
    const ObjectRef image = transitionImage;
    engine::Ref<engine::ui::Image> picture =
        image ? engine::Ref<engine::ui::Image>(image->getComponent<engine::ui::Image>()) : nullptr;
    setActive(image, true);
    if (picture)
        engine::ui::fadeTo(*picture, 1.f, transitionFadeIn).realtime(true);
    co_await engine::realtime(transitionFadeIn);

    // The swap waits until the fade to black is done, so the player does not see the avatar jump.
    ChangePlayer();
    co_await engine::realtime(delay);

    if (picture)
        engine::ui::fadeTo(*picture, 0.f, transitionFadeOut).realtime(true);
    co_await engine::realtime(transitionFadeIn);
    setActive(image, false);
}

// Only the two vehicle buttons are handled; a request for the shooter mode is ignored.
void LevelManager::ButtonsManager(PlayerType desiredPlayerType, bool value) {
    if (desiredPlayerType == PlayerType::Car)
        setActive(carButton, value);
    else if (desiredPlayerType == PlayerType::Bike)
        setActive(bikeButton, value);
}

// ------------------------------------------------------------------------------- helpers

engine::GameObject* LevelManager::keptCar() const {
    // The kept car is the first in the list. Callers must check for null, as the list can be empty
    // or its first entry gone.
    return cars.empty() ? nullptr : cars[0].get();
}

// The scene's one minimap, found also while its object is off.
void LevelManager::setMinimapTarget(engine::GameObject* target) const {
    // Looked up afresh on each call. Without a minimap nothing happens, and a null target is
    // passed on as it is.
    if (auto* minimap = engine::runWorld().findFirst<kits::minimap::Minimap>(false))
        minimap->target = target;
}

} // namespace game

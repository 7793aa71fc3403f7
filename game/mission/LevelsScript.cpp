/*
 * Runs the waves off a counter shared through GameManager: switching a wave on sets it, destroyed
 * vehicles lower it elsewhere, and update acts when it is used up. carno always points one past
 * the wave in play, so with two waves it goes 0, 1, 2, and a cleared counter at 2 means the win.
 * The timed parts, letting the bus go and hiding a cleared wave, run as routines beside update.
 */
#include "game/mission/LevelsScript.h"

#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/level/LevelManager.h"
#include "game/mission/VehicleStop.h"
#include "game/state/GameManager.h"

namespace game {

namespace {
constexpr double busStartDelay = 0.5;   // game time after play begins
constexpr double clearedWaveLife = 5.0; // game time the cleared wave stays
} // namespace

void carsset::describe(engine::meta::TypeBuilder<carsset>& t) {
    t.field("car", &carsset::car)
        .help("the wave's vehicles, inactive until its turn")
        .field("carobjectives", &carsset::carobjectives)
        .help("the destructions that clear the wave");
}

void LevelsScript::start() {
    // A parking level skips the first wave and the bus setup, but update still runs and tests the
    // counter.
    if (!isparkingLevel)
        inIt();
}

void LevelsScript::inIt() {
    engine::runLog().info("Car active.");
    switchOnNextWave();
    if (isBusLevel && Bus) {
        Bus->setActive(true);
        freezeVehicle(*Bus); // the bus stands until play begins
    }
}

// Does nothing once the waves have run out. The counter is replaced, not added to, so a leftover
// below zero doesn't shorten the new wave.
void LevelsScript::switchOnNextWave() {
    if (carno < 0 || carno >= static_cast<int>(cars.size()))
        return;
    const carsset& wave = cars[static_cast<std::size_t>(carno)];
    engine::setActive(wave.car, true);
    GameManager::Instance().CarObjectives = wave.carobjectives;
    ++carno;
}

void LevelsScript::update() {
    GameManager& state = GameManager::Instance();
    // istart makes sure the release routine is started only once, as isgamestart may stay true for
    // many frames.
    if (isBusLevel && !istart && state.isgamestart) {
        istart = true;
        startRoutine(wait());
    }
    // Kills reported together can take the counter past zero, say from 1 to -1, and that still
    // clears the wave.
    if (state.CarObjectives > 0 || iswin)
        return;
    if (carno >= static_cast<int>(cars.size())) {
        // Set before the level check, so later updates stop at the test above and the win is
        // reported once.
        iswin = true;
        if (LevelManager* controller = LevelManager::Instance()) {
            controller->Objectives = 0;
            controller->OnLevelCheck(false);
        }
        return;
    }
    showInstruction();
    // Must come before switchOnNextWave, which raises carno; afterwards carno - 1 would name the
    // new wave.
    startRoutine(inActvieCar(carno - 1));
    switchOnNextWave();
}

void LevelsScript::showInstruction() {
    if (isBusLevel) {
        engine::setActive(BusLevelInstruction, true);
        if (Bus)
            releaseVehicle(*Bus);
        return;
    }
    const LevelManager* controller = LevelManager::Instance();
    GameManager& state = GameManager::Instance();
    const int texts = controller ? static_cast<int>(controller->Instruction.size()) : 0;
    // Wraps the index, which is kept in GameManager: with three texts it shows 0, 1, 2, and a
    // count of 3 goes back to 0. With none it is reset and the block below is skipped.
    if (state.InstructionCount > texts - 1)
        state.InstructionCount = 0;
    if (CarLevelInstruction && texts > 0) {
        if (auto* text = CarLevelInstruction->getComponentInChildren<engine::ui::Text>(true))
            text->text = controller->Instruction[static_cast<std::size_t>(state.InstructionCount)];
        ++state.InstructionCount;
    }
    engine::setActive(CarLevelInstruction, true);
}

engine::Routine LevelsScript::wait() {
    co_await engine::seconds(busStartDelay);
    if (Bus)
        releaseVehicle(*Bus);
}

engine::Routine LevelsScript::inActvieCar(int num) {
    co_await engine::seconds(clearedWaveLife);
    // The index is -1 when no wave had been switched on before, as after a parking start, and then
    // there is nothing to hide.
    if (num >= 0 && num < static_cast<int>(cars.size()))
        engine::setActive(cars[static_cast<std::size_t>(num)].car, false);
}

void LevelsScript::describe(engine::meta::TypeBuilder<LevelsScript>& t) {
    using L = LevelsScript;
    t.field("carno", &L::carno)
        .help("the next wave to switch on")
        .field("isBusLevel", &L::isBusLevel)
        .help("a bus escort: the bus waits for play to start and moves on at each wave")
        .field("isparkingLevel", &L::isparkingLevel)
        .help("no wave at start")
        .field("cars", &L::cars)
        .help("the waves, in order")
        .field("CarLevelInstruction", &L::CarLevelInstruction)
        .help("the instruction shown between waves, with its text below it")
        .field("BusLevelInstruction", &L::BusLevelInstruction)
        .help("the bus escort's instruction shown between waves")
        .field("Bus", &L::Bus)
        .help("the escorted bus")
        .field("istart", &L::istart)
        .help("the first wave is on")
        .field("iswin", &L::iswin)
        .help("the last wave is cleared and the level won")
        .op("inIt", &L::inIt)
        .help("switches the next wave on and sets its count")
        .op("wait", &L::wait)
        .help("routine: holds the bus until play starts, then releases it")
        .op("inActvieCar", &L::inActvieCar)
        .help("routine: removes the wave given 5 s after it was cleared");
}

} // namespace game

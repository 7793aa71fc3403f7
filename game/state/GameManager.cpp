/*
 * Hands out the run's game-state object and its chapter number, and publishes both to the engine's
 * type registry under text names. Both come from the run's singleton store and are looked up
 * afresh on each call, so they share the run's lifetime. The registry reaches the chapter through
 * two small free functions and the instance's fields through member pointers.
 */
#include "game/state/GameManager.h"

#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/TypeBuilder.h"

namespace game {

namespace {
// The statics of the class: they belong to the run, like the instance.
struct GameManagerStatics {
    // Held apart from GameManager, so reading or setting the chapter does not itself ask for the
    // instance.
    int currentChapter = 0;
};
// The accessor below gives one reference for reading and writing; the registry takes a separate
// getter and setter, hence this pair.
int chapter() {
    return GameManager::currentChapter();
}
// Stores the number as given; keeping it within 0 to 3 is up to the caller.
void setChapter(int c) {
    GameManager::currentChapter() = c;
}
} // namespace

GameManager& GameManager::Instance() {
    return engine::runSingletons().get<GameManager>();
}

// The reference points into the run's singletons, so fetch it again rather than keep it beyond the
// run.
int& GameManager::currentChapter() {
    return engine::runSingletons().get<GameManagerStatics>().currentChapter;
}

// Names must match in case: IsGameStart and isgamestart are two separate flags with different
// meanings.
void GameManager::describe(engine::meta::TypeBuilder<GameManager>& t) {
    t.singleton(&GameManager::Instance)
        .staticProperty("currentChapter", &chapter, &setChapter)
        .help(
            "the chapter being played or browsed, 0 to 3 (3 is free play); set in level selection")
        .field("CurrentLevel", &GameManager::CurrentLevel)
        .help("the chosen level number, from 1; the next-level button raises it")
        .field("GameStatus", &GameManager::GameStatus)
        .help("the level's status: \"Loose\" (failed), \"Parked\", or empty (null or \"\") while "
              "it runs")
        .field("SessionStatus", &GameManager::SessionStatus)
        .help("1 once a level has been launched in this run; nothing reads it")
        .field("IsGameStart", &GameManager::IsGameStart)
        .help("the rate-us dialog has made its first check of the run")
        .field("CarObjectives", &GameManager::CarObjectives)
        .help("enemy vehicles left in the current wave; a downed helicopter takes one")
        .field("isgamestart", &GameManager::isgamestart)
        .help("the objective dialog has been confirmed and the level is under way")
        .field("CurrentBike", &GameManager::CurrentBike)
        .help("the chosen bike's number, from 1; 0 when none was chosen in this run")
        .field("CurrentCar", &GameManager::CurrentCar)
        .help("the chosen car's number, from 1; 0 when none was chosen in this run")
        .field("CurrentChracter", &GameManager::CurrentChracter)
        .help("the player's character number (1); the helicopter's gun sets its damage by it")
        .field("InstructionCount", &GameManager::InstructionCount)
        .help("the turn of the instruction lines shown between enemy vehicle waves")
        .field("isFirsttime", &GameManager::isFirsttime)
        .help("the main menu has not opened yet in this run")
        .field("isAdsStop", &GameManager::isAdsStop)
        .help("cleared at each level's creation; nothing reads it");
}

} // namespace game

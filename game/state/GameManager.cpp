#include "game/state/GameManager.h"

#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/TypeBuilder.h"

namespace game {

namespace {
// The statics of the class: they belong to the run, like the instance.
struct GameManagerStatics {
    int currentChapter = 0;
};
int chapter() {
    return GameManager::currentChapter();
}
void setChapter(int c) {
    GameManager::currentChapter() = c;
}
} // namespace

GameManager& GameManager::Instance() {
    return engine::runSingletons().get<GameManager>();
}

int& GameManager::currentChapter() {
    return engine::runSingletons().get<GameManagerStatics>().currentChapter;
}

void GameManager::describe(engine::meta::TypeBuilder<GameManager>& t) {
    t.singleton(&GameManager::Instance)
        .staticProperty("currentChapter", &chapter, &setChapter)
        .field("CurrentLevel", &GameManager::CurrentLevel)
        .field("GameStatus", &GameManager::GameStatus)
        .field("SessionStatus", &GameManager::SessionStatus)
        .field("IsGameStart", &GameManager::IsGameStart)
        .field("CarObjectives", &GameManager::CarObjectives)
        .field("isgamestart", &GameManager::isgamestart)
        .field("CurrentBike", &GameManager::CurrentBike)
        .field("CurrentCar", &GameManager::CurrentCar)
        .field("CurrentChracter", &GameManager::CurrentChracter)
        .field("InstructionCount", &GameManager::InstructionCount)
        .field("isFirsttime", &GameManager::isFirsttime)
        .field("isAdsStop", &GameManager::isAdsStop);
}

} // namespace game

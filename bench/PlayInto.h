#pragma once
// The benchmarks' way into a level: the app on a fresh in-memory store, the level chosen and
// played past its objective dialog and the first seconds (the player has landed and the first
// timers ticked). The player is kept standing: the hunting attackers would kill an idle player
// within a minute, and the frames after that would be the result panel's.

#include "app/GameApp.h"
#include "engine/loop/Engine.h"
#include "game/level/LevelManager.h"
#include "game/state/GameManager.h"
#include "kits/shooter/PlayerCharacter.h"

#include <memory>

namespace bench {

inline std::unique_ptr<app::GameApp> playInto(int chapter, int level) {
    auto game = std::make_unique<app::GameApp>(app::AppSettings{}, engine::Prefs::inMemory(),
                                               engine::WallClock::fixed(0, 0));
    game::GameManager::currentChapter() = chapter;
    game::GameManager& state = game::GameManager::Instance();
    state.CurrentLevel = level;
    state.CurrentCar = 1;
    state.CurrentBike = 1;
    game->loadScene(6);
    game::LevelManager::Instance()->OK_DIALOG_PRESSED();
    if (auto* player = game->engine().world().findFirst<kits::shooter::PlayerCharacter>(false))
        player->hitPoints = 1e9f;
    for (int i = 0; i < 180; ++i)
        game->engine().frame();
    return game;
}

} // namespace bench

#pragma once
// Choices and flags that travel between scenes within one run of the app but are not stored:
// chapter, level, car and bike, the status of the level being played and a few counters.
// Made on first use and kept until the run ends; a new run (a restart) starts afresh.

#include "engine/meta/Registry.h"

#include <optional>
#include <string>

namespace game {

class GameManager {
  public:
    int CurrentLevel = 1;
    // Empty reference at level start, empty text once the on-foot player is live; "Loose" or
    // "Parked" once decided. Readers compare with exactly those texts.
    std::optional<std::string> GameStatus;
    int SessionStatus = 0;
    bool IsGameStart = false;
    int CarObjectives = 0;
    bool isgamestart = false;
    int CurrentBike = 0; // 0: no bike chosen this run
    int CurrentCar = 0;  // 0: no car chosen this run
    int CurrentChracter = 1;
    int InstructionCount = 0;
    bool isFirsttime = true;
    bool isAdsStop = false;

    // The single object of this run, made by the first call.
    static GameManager& Instance();
    // The chapter being played or browsed, 0 to 3 (3 is the free-play chapter).
    static int& currentChapter();

    static void describe(engine::meta::TypeBuilder<GameManager>& t);
};

} // namespace game

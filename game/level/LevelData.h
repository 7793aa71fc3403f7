#pragma once
// The editor-set description of one level: its stages, places, cutscene, enemies, targets and
// objective text. Read by the level controller; changed at run time only where a mode switch
// moves the spawn point.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/level/PlayerType.h"

#include <string>
#include <vector>

namespace game {

class LevelData : public engine::Component {
  public:
    bool isSniper = false;
    bool isUnlimitedKills = false;
    bool isCivilians = true;
    // The mode of each stage, in order.
    std::vector<PlayerType> playerType;
    // Places are objects whose transforms are used.
    engine::Ref<engine::GameObject> SpawnPoint;
    engine::Ref<engine::GameObject> sniperTransform;
    engine::Ref<engine::GameObject> CutScene; // empty: no intro
    engine::Ref<engine::GameObject> AIEnemies;
    float CutSceneTime = 0.f;
    int Objective = 0;
    int kills = 0;
    float LevelTime = 0.f;
    std::string ObjectiveString;
    // What the objective counts, for the HUD's progress line ("robbers"); empty: no line.
    std::string objectiveUnit;

    static void describe(engine::meta::TypeBuilder<LevelData>& t);
};

} // namespace game

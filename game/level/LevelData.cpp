#include "game/level/LevelData.h"

#include "engine/meta/TypeBuilder.h"

namespace game {

void LevelData::describe(engine::meta::TypeBuilder<LevelData>& t) {
    t.field("isSniper", &LevelData::isSniper)
        .field("isUnlimitedKills", &LevelData::isUnlimitedKills)
        .field("isCivilians", &LevelData::isCivilians)
        .field("playerType", &LevelData::playerType)
        .field("SpawnPoint", &LevelData::SpawnPoint)
        .field("sniperTransform", &LevelData::sniperTransform)
        .field("CutScene", &LevelData::CutScene)
        .field("AIEnemies", &LevelData::AIEnemies)
        .field("CutSceneTime", &LevelData::CutSceneTime)
        .field("Objective", &LevelData::Objective)
        .field("kills", &LevelData::kills)
        .field("LevelTime", &LevelData::LevelTime)
        .field("ObjectiveString", &LevelData::ObjectiveString)
        .field("objectiveUnit", &LevelData::objectiveUnit);
}

} // namespace game

/*
 * Registers a level's settings with the engine's type system, pairing each field's name with its
 * member and a line of help; it has no run-time logic of its own.
 */
#include "game/level/LevelData.h"

#include "engine/meta/TypeBuilder.h"

namespace game {

// The names are string literals, so renaming a member leaves its registered name as it was until
// the literal is changed as well. A new member stays unregistered until it gets a field call here;
// its default value belongs in the header.
void LevelData::describe(engine::meta::TypeBuilder<LevelData>& t) {
    // A help text belongs to the field call just before it, so the two move together when entries
    // are reordered. The order here follows the members in the header.
    t.field("isSniper", &LevelData::isSniper)
        .help("a sniper level: the player stands fixed at the sniper post, the zoom pulses, the "
              "camera sees twice as far")
        .field("isUnlimitedKills", &LevelData::isUnlimitedKills)
        .help("an endless level: no kill target, and only the on-foot player's death ends it")
        .field("isCivilians", &LevelData::isCivilians)
        .help("the civilians walk the streets while this level runs")
        .field("playerType", &LevelData::playerType)
        .help("the level's stages in order, the player's mode in each")
        .field("SpawnPoint", &LevelData::SpawnPoint)
        .help("where the player, car or bike is placed; a mode switch moves it to the old avatar")
        .field("sniperTransform", &LevelData::sniperTransform)
        .help("the player's place and facing in a sniper level")
        .field("CutScene", &LevelData::CutScene)
        .help("the intro cutscene object, or empty for no intro")
        .field("AIEnemies", &LevelData::AIEnemies)
        .help("the level's enemies, switched on when the on-foot player is")
        .field("CutSceneTime", &LevelData::CutSceneTime)
        .help("seconds the intro cutscene lasts")
        .field("Objective", &LevelData::Objective)
        .help("objective events needed to win")
        .field("kills", &LevelData::kills)
        .help("the kill target shown on the HUD counter")
        .field("LevelTime", &LevelData::LevelTime)
        .help("the time limit in seconds, when the level timer is on")
        .field("ObjectiveString", &LevelData::ObjectiveString)
        .help("the objective dialog's text")
        .field("objectiveUnit", &LevelData::objectiveUnit)
        .help("what the objective counts, for the HUD's progress line (\"robbers\"); empty for no "
              "line");
}

} // namespace game

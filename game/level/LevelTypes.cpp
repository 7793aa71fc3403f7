/*
 * Enters the level runtime's enum, its two records and its components into the registry, each
 * under a string name equal to its C++ name.
 */
#include "game/level/LevelTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "game/level/ChapterScript.h"
#include "game/level/HudReadout.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelRecords.h"
#include "game/level/PlayerTrigger.h"
#include "game/level/PlayerType.h"

namespace game {

void registerLevelTypes(engine::meta::Registry& r) {
    // PlayerTrigger publishes a field of this enum type; the enum is entered ahead of it.
    r.addEnum<PlayerType>(
        "PlayerType",
        {{"Shooter", PlayerType::Shooter}, {"Car", PlayerType::Car}, {"Bike", PlayerType::Bike}});
    r.add<Game_Dialogues>("Game_Dialogues");
    r.add<SFX_Objects>("SFX_Objects");
    r.add<ChapterScript>("ChapterScript");
    r.add<LevelData>("LevelData");
    r.add<LevelManager>("LevelManager");
    r.add<PlayerTrigger>("PlayerTrigger");
    r.add<HudReadout>("HudReadout");
}

} // namespace game

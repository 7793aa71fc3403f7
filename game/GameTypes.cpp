/*
 * Fills the registry with the game's types in one call. Single classes are added directly, while
 * the level, mission, presentation and menu groups each bring their own registration function, so
 * a new type of those groups belongs there and not here.
 */
#include "game/GameTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "game/ads/AdsUtility.h"
#include "game/level/LevelTypes.h"
#include "game/menus/AssetsLoadingScript.h"
#include "game/menus/MenuTypes.h"
#include "game/mission/MissionTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"

namespace game {

void registerGameTypes(engine::meta::Registry& r) {
    r.add<GameData>("GameData");
    r.add<GameManager>("GameManager");
    r.add<AdsUtility>("AdsUtility");
    r.add<SoundManager>("SoundManager");
    registerLevelTypes(r);
    registerMissionTypes(r);
    r.add<AssetsLoadingScript>("AssetsLoadingScript");
    registerPresentationTypes(r);
    registerMenuTypes(r);
}

} // namespace game

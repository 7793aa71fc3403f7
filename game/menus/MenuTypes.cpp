/*
 * Adds the menu and consent component types to the registry, pairing each with a name; the headers
 * are included because add needs the types themselves.
 */
#include "game/menus/MenuTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "game/menus/BikeSelectionHandler.h"
#include "game/menus/CarSelectionHandler.h"
#include "game/menus/GunSelectionHandler.h"
#include "game/menus/LevelsHandler.h"
#include "game/menus/MainMenuHandler.h"
#include "game/menus/Settings.h"
#include "game/presentation/ConsentHandler.h"
#include "game/presentation/ConsentScript.h"

namespace game {

void registerMenuTypes(engine::meta::Registry& r) {
    // The string is the name the type is looked up by, so it has to stay the same when the class
    // is renamed.
    r.add<MainMenuHandler>("MainMenuHandler");
    r.add<LevelsHandler>("LevelsHandler");
    r.add<BikeSelectionHandler>("BikeSelectionHandler");
    r.add<CarSelectionHandler>("CarSelectionHandler");
    r.add<GunSelectionHandler>("GunSelectionHandler");
    r.add<Settings>("Settings");
    r.add<ConsentScript>("ConsentScript");
    r.add<ConsentHandler>("ConsentHandler");
}

} // namespace game

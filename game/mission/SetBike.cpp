#include "game/mission/SetBike.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"
#include "game/mission/BikeDrop.h"

namespace game {

// A rider who gets off stands on foot beside where the bike was, with "Get on" offered: a bare
// dismount would leave the player with no avatar and no controls.
void SetBike::Bikeexit() {
    LevelManager* controller = LevelManager::Instance();
    if (!controller || !controller->CurrentBike)
        return;
    if (controller->playerType == PlayerType::Bike) {
        controller->leaveBike();
        return;
    }
    // Not in the bike's mode (a bike mounted outside a stage): the bare dismount.
    if (auto* drop = controller->CurrentBike->getComponent<BikeDrop>())
        drop->BikeExitbtn();
}

void SetBike::describe(engine::meta::TypeBuilder<SetBike>& t) {
    t.op("Bikeexit", &SetBike::Bikeexit).help("the bike-exit button: dismounts the kept bike");
}

} // namespace game

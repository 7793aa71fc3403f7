#include "game/mission/SetBike.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "game/level/LevelManager.h"
#include "game/mission/BikeDrop.h"

namespace game {

void SetBike::Bikeexit() {
    LevelManager* controller = LevelManager::Instance();
    if (!controller || !controller->CurrentBike)
        return;
    if (auto* drop = controller->CurrentBike->getComponent<BikeDrop>())
        drop->BikeExitbtn();
}

void SetBike::describe(engine::meta::TypeBuilder<SetBike>& t) {
    t.op("Bikeexit", &SetBike::Bikeexit);
}

} // namespace game

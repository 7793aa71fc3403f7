#include "game/mission/MissionTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "game/mission/BikeDrop.h"
#include "game/mission/BikeEnter.h"
#include "game/mission/BikeSpawn.h"
#include "game/mission/SetBike.h"
#include "game/mission/Spawner.h"
#include "game/mission/VehicleModels.h"

namespace game {

void registerMissionTypes(engine::meta::Registry& r) {
    r.add<BikeDrop>("BikeDrop");
    r.add<BikeEnter>("BikeEnter");
    r.add<SetBike>("SetBike");
    r.add<BikeManager>("BikeManager");
    r.add<CarManager>("CarManager");
    r.add<BikeSpawn>("BikeSpawn");
    r.add<Spawner>("Spawner");
}

} // namespace game

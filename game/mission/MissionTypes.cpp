#include "game/mission/MissionTypes.h"

#include "engine/meta/Registry.h"
#include "game/mission/BikeDrop.h"
#include "game/mission/BikeEnter.h"
#include "game/mission/BikeSpawn.h"
#include "game/mission/FootInputDriver.h"
#include "game/mission/GangstaerAtvAnimation.h"
#include "game/mission/InputControl.h"
#include "game/mission/SetBike.h"
#include "game/mission/SetGuns.h"
#include "game/mission/SetPlayerHealth.h"
#include "game/mission/Spawner.h"
#include "game/mission/TouchDriving.h"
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
    r.addEnum<DrivenVehicle>("DrivenVehicle",
                             {{"Car", DrivenVehicle::Car}, {"Bike", DrivenVehicle::Bike}});
    r.add<InputControl>("InputControl");
    r.add<FootInputDriver>("FootInputDriver");
    r.add<TouchDriving>("TouchDriving");
    r.add<SetGuns>("SetGuns");
    r.add<SetWeapon>("SetWeapon");
    r.add<SetPlayerHealth>("SetPlayerHealth");
    r.add<ChangeCrossHair>("ChangeCrossHair");
    r.add<IKPoint>("IKPoint");
    r.add<GangstaerAtvAnimation>("GangstaerAtvAnimation");
}

} // namespace game

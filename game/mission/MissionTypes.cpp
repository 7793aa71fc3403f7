/*
 * Enters the mission code's types in the engine's type registry, each under a string equal to its
 * C++ name. It holds no state and makes one pass through a flat list when called. Components, a
 * plain struct and two enums all go through the same registry.
 */
#include "game/mission/MissionTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "game/mission/ArrowLookScript.h"
#include "game/mission/BikeDrop.h"
#include "game/mission/BikeEnter.h"
#include "game/mission/BikeSpawn.h"
#include "game/mission/CharacterAnimScript.h"
#include "game/mission/CheckDistance.h"
#include "game/mission/CoinPicker.h"
#include "game/mission/EnemyVehicalType.h"
#include "game/mission/FootInputDriver.h"
#include "game/mission/GameTutorial.h"
#include "game/mission/GangstaerAtvAnimation.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/InputControl.h"
#include "game/mission/LevelsScript.h"
#include "game/mission/SetBike.h"
#include "game/mission/SetGuns.h"
#include "game/mission/SetPlayerHealth.h"
#include "game/mission/Spawner.h"
#include "game/mission/StartEnemy.h"
#include "game/mission/StopCar.h"
#include "game/mission/TouchDriving.h"
#include "game/mission/VehicleModels.h"
#include "game/mission/VehicleParking_Handler.h"
#include "game/mission/ZombieWaves.h"

namespace game {

// A new mission type needs both its include above and a line here. Each name is used once, and the
// spelling is kept as in the code, odd ones included, so renaming a class means deciding about its
// string as well. Some types, such as BikeManager and SetWeapon, have no header of their own name
// above and come in through one of the others.
void registerMissionTypes(engine::meta::Registry& r) {
    r.add<BikeDrop>("BikeDrop");
    r.add<BikeEnter>("BikeEnter");
    r.add<SetBike>("SetBike");
    r.add<BikeManager>("BikeManager");
    r.add<CarManager>("CarManager");
    r.add<BikeSpawn>("BikeSpawn");
    r.add<Spawner>("Spawner");
    // Enums list their values by hand, so a new enumerator is not registered until it gets its own
    // pair here.
    r.addEnum<EnemyVehicalType>("EnemyVehicalType", {{"Car", EnemyVehicalType::Car},
                                                     {"ATV", EnemyVehicalType::ATV},
                                                     {"Helecopter", EnemyVehicalType::Helecopter},
                                                     {"Bike", EnemyVehicalType::Bike}});
    r.add<CheckDistance>("CheckDistance");
    r.add<HelicopterHealthScript>("HelicopterHealthScript");
    r.add<StartEnemy>("StartEnemy");
    r.add<ZombieWaves>("ZombieWaves");
    r.add<StopCar>("StopCar");
    r.add<VehicleParking_Handler>("VehicleParking_Handler");
    r.add<CharacterAnimScript>("CharacterAnimScript");
    r.add<CoinPicker>("CoinPicker");
    r.add<ArrowLookScript>("ArrowLookScript");
    // Not a component but the element type of the cars list in LevelsScript, entered just ahead of
    // it.
    r.add<carsset>("carsset");
    r.add<LevelsScript>("LevelsScript");
    r.add<GameTutorial>("GameTutorial");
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

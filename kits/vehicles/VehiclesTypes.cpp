/*
 * Adds the kit's component classes to the type registry, each under a name equal to its class
 * name; the road types RoadLane and RoadGraph are registered here too.
 */
#include "kits/vehicles/VehiclesTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "kits/vehicles/AIDriver.h"
#include "kits/vehicles/FollowCamera.h"
#include "kits/vehicles/RoadGraph.h"
#include "kits/vehicles/VehicleController.h"

namespace kits::vehicles {

void registerTypes(engine::meta::Registry& r) {
    r.add<CarController>("CarController");
    r.add<BikeController>("BikeController");
    r.add<AIDriver>("AIDriver");
    r.add<FollowCamera>("FollowCamera");
    r.add<RoadLane>("RoadLane");
    r.add<RoadGraph>("RoadGraph");
}

} // namespace kits::vehicles

/*
 * Passes one registry through eight kits in turn, each adding its own types to it.
 */
#include "kits/KitTypes.h"

#include "engine/meta/Registry.h"
#include "kits/ads/AdsTypes.h"
#include "kits/analytics/AnalyticsTypes.h"
#include "kits/device/DeviceTypes.h"
#include "kits/minimap/MinimapTypes.h"
#include "kits/path/PathTypes.h"
#include "kits/shooter/ShooterTypes.h"
#include "kits/touch/TouchTypes.h"
#include "kits/vehicles/VehiclesTypes.h"

namespace kits {

// Nothing discovers kits by itself: a new kit's registerTypes must be called here, or its types
// stay unknown to the registry.
void registerKitTypes(engine::meta::Registry& registry) {
    ads::registerTypes(registry);
    analytics::registerTypes(registry);
    device::registerTypes(registry);
    minimap::registerTypes(registry);
    shooter::registerTypes(registry);
    vehicles::registerTypes(registry);
    path::registerTypes(registry);
    touch::registerTypes(registry);
}

} // namespace kits

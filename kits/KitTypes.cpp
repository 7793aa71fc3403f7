#include "kits/KitTypes.h"

#include "engine/meta/Registry.h"
#include "kits/ads/AdsTypes.h"
#include "kits/analytics/AnalyticsTypes.h"
#include "kits/device/DeviceTypes.h"

namespace kits {

void registerKitTypes(engine::meta::Registry& registry) {
    ads::registerTypes(registry);
    analytics::registerTypes(registry);
    device::registerTypes(registry);
}

} // namespace kits

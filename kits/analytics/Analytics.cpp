/*
 * Writes each design event to the run's records, stamped with the frame count, and then to the
 * log.
 */
#include "kits/analytics/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/loop/Run.h"
#include "engine/time/Time.h"
#include "kits/analytics/AnalyticsRecords.h"

namespace kits::analytics {

// The name is not checked, so an empty one is recorded too.
void Analytics::logDesignEvent(const std::string& name) {
    engine::runRecords().add(
        {std::string(recordChannel), "designEvent", {name}, engine::runTime().frameCount});
    engine::runLog().info("analytics: design event " + name);
}

} // namespace kits::analytics

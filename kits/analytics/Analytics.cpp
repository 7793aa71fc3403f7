/*
 * Records each design event with its name as the sole argument, the position from which
 * AnalyticsRecords.cpp reads it back.
 */
#include "kits/analytics/Analytics.h"

#include "engine/loop/Engine.h"
#include "kits/analytics/AnalyticsRecords.h"

namespace kits::analytics {

void Analytics::logDesignEvent(const std::string& name) {
    engine::Engine& e = engine::run();
    e.records().add({std::string(recordChannel), "designEvent", {name}, e.time().frameCount});
    e.log().info("analytics: design event " + name);
}

} // namespace kits::analytics

#pragma once
// Stand-in for the analytics service: named design events are recorded on the device's
// records (channel "analytics", name "designEvent") and logged; nothing leaves the device.

#include <string>

namespace kits::analytics {

class Analytics {
  public:
    static void logDesignEvent(const std::string& name);
};

} // namespace kits::analytics

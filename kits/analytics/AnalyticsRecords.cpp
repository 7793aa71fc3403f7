/*
 * Reads design events back from the records, taking the first argument as the name.
 */
#include "kits/analytics/AnalyticsRecords.h"

namespace kits::analytics {

// The match is exact. A record without arguments never matches, even for an empty name, though
// eventsSince lists it as empty text.
bool eventSince(const engine::Records& records, std::string_view name) {
    for (const engine::CallRecord* r : records.since(recordChannel, "designEvent"))
        if (!r->args.empty() && r->args[0] == name)
            return true;
    return false;
}

std::vector<std::string> eventsSince(const engine::Records& records) {
    std::vector<std::string> out;
    for (const engine::CallRecord* r : records.since(recordChannel, "designEvent"))
        out.push_back(r->args.empty() ? std::string() : r->args[0]);
    return out;
}

} // namespace kits::analytics

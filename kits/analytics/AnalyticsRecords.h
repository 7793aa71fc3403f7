#pragma once
// The design events sent since the records' last clear, for tests and scenarios.

#include "engine/core/Records.h"

#include <string>
#include <string_view>
#include <vector>

namespace kits::analytics {

inline constexpr std::string_view recordChannel = "analytics";

bool eventSince(const engine::Records& records, std::string_view name);
// Event names in the order they were sent.
std::vector<std::string> eventsSince(const engine::Records& records);

} // namespace kits::analytics

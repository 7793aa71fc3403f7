#pragma once
// What the device was asked to do since the records' last clear, for tests and scenarios.

#include "engine/core/Records.h"

#include <string>
#include <string_view>
#include <vector>

namespace kits::device {

inline constexpr std::string_view recordChannel = "device";

struct StaticCall {
    std::string className;
    std::string method;
    std::vector<std::string> args;
};

std::vector<std::string> urlsSince(const engine::Records& records);
std::vector<StaticCall> staticCallsSince(const engine::Records& records);
// Texts of the toasts asked for, of any class.
std::vector<std::string> toastsSince(const engine::Records& records);
bool exitDialogSince(const engine::Records& records);
bool quitSince(const engine::Records& records);

} // namespace kits::device

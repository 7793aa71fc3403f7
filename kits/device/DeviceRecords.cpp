/*
 * Translates the device channel's records into values that checks can compare. Static calls are
 * first split into class, method and arguments by staticCallsSince(), and the toast and
 * exit-dialog queries then filter that list by the method names in NativeBridge.
 */
#include "kits/device/DeviceRecords.h"

#include "kits/device/NativeBridge.h"

#include <algorithm>

namespace kits::device {

std::vector<std::string> urlsSince(const engine::Records& records) {
    std::vector<std::string> out;
    for (const engine::CallRecord* r : records.since(recordChannel, "openURL"))
        out.push_back(r->args.empty() ? std::string() : r->args[0]);
    return out;
}

std::vector<StaticCall> staticCallsSince(const engine::Records& records) {
    std::vector<StaticCall> out;
    for (const engine::CallRecord* r : records.since(recordChannel, "callStatic")) {
        // Without both a class and a method there is no call to report, and the check keeps
        // begin() + 2 within the arguments.
        if (r->args.size() < 2)
            continue;
        out.push_back({r->args[0], r->args[1], {r->args.begin() + 2, r->args.end()}});
    }
    return out;
}

// A toast without text still adds an empty string, so the result's size equals the number of toast
// calls.
std::vector<std::string> toastsSince(const engine::Records& records) {
    std::vector<std::string> out;
    for (const StaticCall& c : staticCallsSince(records))
        if (c.method == NativeBridge::toastMethod)
            out.push_back(c.args.empty() ? std::string() : c.args[0]);
    return out;
}

bool exitDialogSince(const engine::Records& records) {
    const std::vector<StaticCall> calls = staticCallsSince(records);
    return std::any_of(calls.begin(), calls.end(), [](const StaticCall& c) {
        return c.method == NativeBridge::exitDialogMethod;
    });
}

bool quitSince(const engine::Records& records) {
    return !records.since(recordChannel, "quit").empty();
}

} // namespace kits::device

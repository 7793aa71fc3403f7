/*
 * Turns one static call into a record and a log line, both made from the same class, method and
 * arguments.
 */
#include "kits/device/NativeBridge.h"

#include "engine/loop/Engine.h"
#include "kits/device/DeviceRecords.h"

namespace kits::device {

void NativeBridge::callStatic(const std::string& className, const std::string& method,
                              const std::vector<std::string>& args) {
    std::vector<std::string> recorded{className, method};
    recorded.insert(recorded.end(), args.begin(), args.end());
    std::string line = "device: call " + className + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i)
        line += (i ? ", " : "") + args[i];
    line += ")";

    engine::Engine& e = engine::run();
    // Class A, method b and arguments x, y record {A, b, x, y} and log "device: call A.b(x, y)".
    e.records().add(
        {std::string(recordChannel), "callStatic", std::move(recorded), e.time().frameCount});
    e.log().info(line);
}

} // namespace kits::device

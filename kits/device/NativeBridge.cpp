/*
 * Records and logs a static call on a device class, without making the call.
 */
#include "kits/device/NativeBridge.h"

#include "engine/core/Log.h"
#include "engine/core/Records.h"
#include "engine/loop/Run.h"
#include "engine/time/Time.h"
#include "kits/device/DeviceRecords.h"

namespace kits::device {

void NativeBridge::callStatic(const std::string& className, const std::string& method,
                              const std::vector<std::string>& args) {
    // The class and method take the first two places, so a reader of the entry finds the arguments
    // from index 2 on.
    std::vector<std::string> recorded{className, method};
    recorded.insert(recorded.end(), args.begin(), args.end());
    std::string line = "device: call " + className + "." + method + "(";
    // The comma goes before each argument but the first: a and b give "(a, b)", no arguments give
    // "()".
    for (std::size_t i = 0; i < args.size(); ++i)
        line += (i ? ", " : "") + args[i];
    line += ")";
    engine::runRecords().add({std::string(recordChannel), "callStatic", std::move(recorded),
                              engine::runTime().frameCount});
    engine::runLog().info(line);
}

} // namespace kits::device

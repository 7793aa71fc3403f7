#pragma once
// Stand-in for the bridge to static methods of device-side classes, called by class and
// method name with text arguments. Nothing runs on a device here: each call is recorded on
// the device's records (channel "device", name "callStatic", args {class, method, args...})
// and logged, so tests can check what the device was asked to do.

#include <string>
#include <string_view>
#include <vector>

namespace kits::device {

class NativeBridge {
  public:
    // The methods the ad SDK's device-side utility class offers.
    static constexpr std::string_view exitDialogMethod = "showExitDialog"; // no arguments
    static constexpr std::string_view toastMethod = "showToast";           // the text

    static void callStatic(const std::string& className, const std::string& method,
                           const std::vector<std::string>& args = {});
};

} // namespace kits::device

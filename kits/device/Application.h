#pragma once
// Stand-in for the device side of the app: the URL handler, quitting, and the app's own
// settings (display name, package identifier, running platform). Calls are recorded on the
// device's records (channel "device") and logged.
//
// The settings belong to the run, like every other process-wide value: the host applies its
// platform choice (scenario `platform android|desktop`) to each new run.

#include <string>
#include <string_view>

namespace kits::device {

enum class Platform { Android, Desktop };

// The name of the platform's value in the engine's platform enumeration ("Android",
// "LinuxPlayer"), as the game reports it.
std::string_view platformName(Platform platform);

struct AppSettings {
    Platform platform = Platform::Android;
    std::string productName = "Pursuit";
    std::string identifier = "com.pursuit.game";
};

class Application {
  public:
    // The settings of this run.
    static AppSettings& settings();

    static void openURL(const std::string& url);
    // Records the quit and asks the engine to end the run.
    static void quit();

    static Platform platform() { return settings().platform; }
    static bool isAndroid() { return platform() == Platform::Android; }
    static std::string platformName() { return std::string(device::platformName(platform())); }
    static const std::string& productName() { return settings().productName; }
    static const std::string& identifier() { return settings().identifier; }
};

} // namespace kits::device

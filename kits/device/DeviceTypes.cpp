/*
 * Publishes the device settings and calls to the type registry as static entries. The free
 * functions adapt the settings to plain getters and setters: reads return copies, while writes go
 * into the run's settings, so later reads see them until the run ends.
 */
#include "kits/device/DeviceTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/device/Application.h"

namespace kits::device {

namespace {
// An empty type for the registry entry to hang on; everything under it is static, so it holds no
// state.
struct ApplicationStatics {};

Platform platform() {
    return Application::platform();
}
void setPlatform(Platform p) {
    Application::settings().platform = p;
}
// Has no setter, because the text follows from the platform.
std::string platformText() {
    return Application::platformName();
}
std::string productName() {
    return Application::productName();
}
// Taken by value, so the text can be moved into the settings without a second copy.
void setProductName(std::string v) {
    Application::settings().productName = std::move(v);
}
std::string identifier() {
    return Application::identifier();
}
void setIdentifier(std::string v) {
    Application::settings().identifier = std::move(v);
}
} // namespace

void registerTypes(engine::meta::Registry& r) {
    // These names differ from the reported ones: the value named Desktop here gives "LinuxPlayer"
    // as platformName.
    r.addEnum<Platform>("DevicePlatform",
                        {{"Android", Platform::Android}, {"Desktop", Platform::Desktop}});
    // "Application" is the engine's own type (platform enum, frame rate, Quit); the device
    // bridge's settings and calls are reached as "Device".
    r.add<ApplicationStatics>("Device", [](engine::meta::TypeBuilder<ApplicationStatics>& t) {
        t.staticProperty("platform", &platform, &setPlatform)
            .help("the platform the game runs on (Android or Desktop)")
            .staticProperty("platformName", &platformText)
            .help("the platform's name as the game reports it")
            .staticProperty("productName", &productName, &setProductName)
            .help("the app's display name")
            .staticProperty("identifier", &identifier, &setIdentifier)
            .help("the app's package identifier, used in its store address")
            .staticOp("openURL", &Application::openURL)
            .help("opens the address given with the device's URL handler (recorded)")
            .staticOp("quit", &Application::quit)
            .help("quits the app (recorded)");
    });
}

} // namespace kits::device

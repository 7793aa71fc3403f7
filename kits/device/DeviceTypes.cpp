/*
 * Exposes the device settings and calls to the type registry as static members of "Device".
 * File-local functions adapt the settings to getter and setter form, looking them up at each call
 * so that a write reaches the current run.
 */
#include "kits/device/DeviceTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/device/Application.h"

namespace kits::device {

namespace {
// An empty tag: it only gives the registry a distinct type to attach the static members to, and
// holds no state.
struct ApplicationStatics {};

Platform platform() {
    return Application::platform();
}
void setPlatform(Platform p) {
    Application::settings().platform = p;
}
// Has no setter because it follows from the platform: setting Desktop makes it read "LinuxPlayer".
std::string platformText() {
    return Application::platformName();
}
// Returns a copy, so a script's value does not change when the setting is replaced later.
std::string productName() {
    return Application::productName();
}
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
    r.addEnum<Platform>("DevicePlatform",
                        {{"Android", Platform::Android}, {"Desktop", Platform::Desktop}});
    // "Application" is the engine's own type (platform enum, frame rate, Quit); the device
    // bridge's settings and calls are reached as "Device".
    r.add<ApplicationStatics>("Device", [](engine::meta::TypeBuilder<ApplicationStatics>& t) {
        t.staticProperty("platform", &platform, &setPlatform)
            .staticProperty("platformName", &platformText)
            .staticProperty("productName", &productName, &setProductName)
            .staticProperty("identifier", &identifier, &setIdentifier)
            .staticOp("openURL", &Application::openURL)
            .staticOp("quit", &Application::quit);
    });
}

} // namespace kits::device

/*
 * Supplies the run's app settings and turns URL and quit requests into record entries and log
 * lines; only quitting goes on to act on the engine.
 */
#include "kits/device/Application.h"

#include "engine/loop/Engine.h"
#include "kits/device/DeviceRecords.h"

namespace kits::device {

std::string_view platformName(Platform platform) {
    switch (platform) {
    case Platform::Android:
        return "Android";
    case Platform::Desktop:
        return "LinuxPlayer"; // the engine's name for the desktop player this host runs
    }
    // Reached only by a value outside the enumeration, as both enumerators return above.
    return "Android";
}

AppSettings& Application::settings() {
    return engine::runSingletons().get<AppSettings>();
}

void Application::openURL(const std::string& url) {
    engine::Engine& e = engine::run();
    e.records().add({std::string(recordChannel), "openURL", {url}, e.time().frameCount});
    e.log().info("device: open URL " + url);
}

void Application::quit() {
    engine::Engine& e = engine::run();
    e.records().add({std::string(recordChannel), "quit", {}, e.time().frameCount});
    e.log().info("device: quit");
    // Comes last, so the entry and log line are written before the engine is asked to stop.
    e.requestQuit();
}

} // namespace kits::device

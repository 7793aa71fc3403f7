/*
 * Exercises the device calls that would leave the game, such as opening a URL, calling a native
 * class or quitting, and checks that they become records that helpers can query. The queries look
 * back to the last clearMark, so a test can separate earlier calls from later ones. The remaining
 * tests cover the application settings, which are shared static state that lasts for one run,
 * reached directly or through the type registry.
 */
#include "kits/device/Application.h"
#include "kits/device/DeviceRecords.h"
#include "kits/device/NativeBridge.h"
#include "tests/kits/support/KitFixture.h"

#include <string>
#include <vector>

namespace {

using kits::device::Application;
using kits::device::NativeBridge;
using kits::device::Platform;
namespace device = kits::device;

using DeviceTest = kits::test::KitFixture;

TEST_F(DeviceTest, OpenedUrlsAreRecordedInOrderAndLogged) {
    Application::openURL("https://example.com/a");
    records.clearMark();
    Application::openURL("mailto:help@example.com?subject=Hi");
    Application::openURL("https://example.com/b");

    EXPECT_EQ(
        device::urlsSince(records),
        (std::vector<std::string>{"mailto:help@example.com?subject=Hi", "https://example.com/b"}));
    EXPECT_TRUE(logged("device: open URL https://example.com/b"));
}

TEST_F(DeviceTest, StaticCallsKeepClassMethodAndArgumentsInOrder) {
    NativeBridge::callStatic("com.x.Util", "showExitDialog");
    NativeBridge::callStatic("com.x.Util", "showToast", {"Hello there."});
    NativeBridge::callStatic("com.x.Other", "share", {"a", "b"});

    const auto raw = records.since("device", "callStatic");
    ASSERT_EQ(raw.size(), 3u);
    // The raw record is one flat list: class name, method name, then the arguments.
    // staticCallsSince splits it back into those three parts, as the checks on calls[2] show.
    EXPECT_EQ(raw[1]->args, (std::vector<std::string>{"com.x.Util", "showToast", "Hello there."}));

    const auto calls = device::staticCallsSince(records);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].className, "com.x.Other");
    EXPECT_EQ(calls[2].method, "share");
    EXPECT_EQ(calls[2].args, (std::vector<std::string>{"a", "b"}));
    // Toasts and the exit dialog have no records of their own; both queries pick them out of the
    // three static calls above, and a toast is reported by its text alone.
    EXPECT_EQ(device::toastsSince(records), (std::vector<std::string>{"Hello there."}));
    EXPECT_TRUE(device::exitDialogSince(records));
    EXPECT_TRUE(logged("device: call com.x.Util.showToast(Hello there.)"));

    records.clearMark();
    // Nothing has been called since the mark moved, so the same queries now come back empty.
    EXPECT_FALSE(device::exitDialogSince(records));
    EXPECT_TRUE(device::toastsSince(records).empty());
}

TEST_F(DeviceTest, QuitIsRecordedAndAsksTheEngineToEndTheRun) {
    EXPECT_FALSE(device::quitSince(records));
    Application::quit();
    EXPECT_TRUE(device::quitSince(records));
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(DeviceTest, AppSettingsHaveDefaultsAndBelongToTheRun) {
    EXPECT_EQ(Application::productName(), "Pursuit");
    EXPECT_EQ(Application::identifier(), "com.pursuit.game");
    EXPECT_EQ(Application::platform(), Platform::Android);
    EXPECT_TRUE(Application::isAndroid());
    EXPECT_EQ(Application::platformName(), "Android");

    // Writes through settings() reach the run's own settings, so the getters show them at once.
    Application::settings().platform = Platform::Desktop;
    Application::settings().identifier = "com.example.other";
    EXPECT_FALSE(Application::isAndroid());
    EXPECT_EQ(Application::platformName(), "LinuxPlayer");
    EXPECT_EQ(Application::identifier(), "com.example.other");

    // A new run drops both overrides made above, so settings changed in one run do not carry into
    // the next.
    startRun();
    EXPECT_EQ(Application::platform(), Platform::Android)
        << "the host re-applies its choice per run";
    EXPECT_EQ(Application::identifier(), "com.pursuit.game");
}

TEST_F(DeviceTest, ThePlatformIsSetAndReadByName) {
    const engine::meta::TypeInfo* type = registry.find("Device");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->kind(), engine::meta::Kind::Plain);
    const engine::meta::FieldInfo* platform = type->field("platform");
    const engine::meta::FieldInfo* name = type->field("platformName");
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(name, nullptr);

    std::string error;
    const engine::meta::TypeInfo* platformType = registry.find("DevicePlatform");
    ASSERT_NE(platformType, nullptr);
    // The lookup gives a pointer to the enumerator's number, so it is checked for null before it
    // is dereferenced as the value to set.
    const int* desktop = platformType->enumValue("Desktop");
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(platform->set(nullptr, engine::meta::Value(*desktop), error)) << error;
    EXPECT_EQ(Application::platform(), Platform::Desktop);
    // Only `platform` was set: the name is derived from it when read, so it changes from "Android"
    // to "LinuxPlayer" with no write of its own.
    EXPECT_TRUE(engine::meta::valuesEqual(name->get(nullptr), std::string("LinuxPlayer")));
}

} // namespace

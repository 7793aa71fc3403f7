// Pointer, keys, platform and quit: what the host sets between frames and what the game
// reads during them.
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/sched/Routine.h"
#include "tests/engine/support/EngineFixture.h"

#include <span>

namespace engine::test {
namespace {

using input::Application;
using input::Input;
using input::InputSystem;
using input::KeyCode;
using input::RuntimePlatform;

// What the game sees of the pointer in each pass of a frame: d(own), h(eld), u(p), b(ack).
class PointerReader : public Component {
  public:
    void update() override { read("update"); }
    void lateUpdate() override { read("lateUpdate"); }

  private:
    // Letters are appended in a fixed order, so one string compare checks all the flags at once.
    // An empty string is pushed too, which gives each pass an entry even when nothing is pressed;
    // frame() counts on that.
    void read(const char* pass) {
        std::string seen;
        if (Input::getMouseButtonDown(0))
            seen += 'd';
        if (Input::getMouseButton(0))
            seen += 'h';
        if (Input::getMouseButtonUp(0))
            seen += 'u';
        if (Input::getKeyDown(KeyCode::Escape))
            seen += 'b';
        recorder().push(pass, seen);
    }
};

class InputTest : public EngineFixture {
  protected:
    // The types are registered here because callStatic finds "Input" and "Application" by name in
    // this registry.
    InputTest() {
        input::registerTypes(registry);
        in = &engine->addSystem(std::make_unique<InputSystem>(*engine));
    }
    // One frame; what update saw (late update must have seen the same).
    std::string frame() {
        // Clearing first leaves just this frame's entries, one from update and one from late
        // update. A test therefore needs exactly one PointerReader, attached before it calls
        // frame().
        rec().clear();
        frames(1);
        const Entries& e = rec().entries();
        EXPECT_EQ(e.size(), 2u);
        // EXPECT_EQ records a failure and carries on, so the size is tested again before the
        // entries are indexed.
        if (e.size() != 2u)
            return "?";
        EXPECT_EQ(e[0].second, e[1].second) << "late update saw other flags than update";
        return e[0].second;
    }
    // The instance is null because these operations are static. Neither lookup is checked, so the
    // type and the operation must both be registered.
    meta::CallResult callStatic(const char* type, const char* op,
                                std::vector<meta::Value> args = {}) {
        return registry.find(type)->op(op)->call(nullptr, std::span<const meta::Value>(args));
    }

    // Borrowed: the engine owns the system, so this pointer is good only until the engine is
    // reset.
    InputSystem* in = nullptr;
};

TEST_F(InputTest, PointerEdgesLastExactlyTheNextFrame) {
    attach<PointerReader>(spawn("Reader"));
    frames(1); // start
    EXPECT_EQ(frame(), "");
    in->pointerDown();
    // The press sets both the edge and the held state, hence "dh". The next frame drops the edge
    // and keeps "h" until the release.
    EXPECT_EQ(frame(), "dh");
    EXPECT_EQ(frame(), "h");
    in->pointerDown(); // already held: no new edge
    EXPECT_EQ(frame(), "h");
    in->pointerUp();
    EXPECT_EQ(frame(), "u");
    EXPECT_EQ(frame(), "");
    // Both edges survive to the next frame, but the button is already up by then, so the result is
    // "du" without an "h".
    in->pointerDown(); // a tap between two frames
    in->pointerUp();
    EXPECT_EQ(frame(), "du");
    EXPECT_EQ(frame(), "");
    // Only the primary button exists.
    in->pointerDown();
    // The primary button is held here, so the false results below come from asking for button 1,
    // not from an idle pointer.
    frames(1);
    EXPECT_FALSE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButtonDown(1));
}

TEST_F(InputTest, TheBackKeyGoesDownForOneFrame) {
    attach<PointerReader>(spawn("Reader"));
    frames(1);
    in->pressBack();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape)) << "a press belongs to the next frame";
    EXPECT_EQ(frame(), "b");
    EXPECT_EQ(frame(), "");
    in->pressKey(KeyCode::Space);
    frames(1);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
    // By name, as a scenario or binding passes it.
    in->pressBack();
    frames(1);
    // The text "Escape" is converted to the KeyCode parameter by the call itself.
    EXPECT_TRUE(valuesEqual(callStatic("Input", "GetKeyDown", {"Escape"}).value, true));
}

TEST_F(InputTest, MouseXIsThisFramesPointerMovementScaled) {
    in->pointerDown();
    in->pointerMove(20.f, -10.f);
    in->pointerMove(5.f, 0.f); // moves before one frame add up
    frames(1);
    // The two moves give 20 + 5 = 25 pixels, which the scale turns into 2.5. Vertical movement
    // keeps its sign: -10 pixels reads as -1.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 25.f * InputSystem::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -1.f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Mouse X"), 2.5f);
    EXPECT_TRUE(valuesEqual(callStatic("Input", "GetAxis", {"Mouse X"}).value, 2.5f));
    frames(1);
    // The axis holds one frame's movement, so a frame without moves brings it back to zero.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    // The position stays where the moves took it.
    const Vec3 p = Input::mousePosition();
    EXPECT_EQ(p, Vec3(25.f, -10.f, 0.f));
    // A set position replaces the old one and can be read at once, without a frame in between. z
    // stays 0.
    in->setPointerPosition({300.f, 200.f});
    EXPECT_EQ(Input::mousePosition(), Vec3(300.f, 200.f, 0.f));
}

// "Horizontal" is a known axis that reads zero silently. "Mouse Wheel" is unknown: it is read
// twice to show that the second read adds no further log line.
TEST_F(InputTest, UnknownAxesReadZeroAndAreReportedOnce) {
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Wheel"), 0.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Wheel"), 0.f);
    int reports = 0;
    for (const LogLine& l : log.lines())
        reports += l.text.find("unknown axis \"Mouse Wheel\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(logged("unknown axis \"Horizontal\""));
}

TEST_F(InputTest, ThePlatformIsAndroidUnlessTheHostSaysOtherwise) {
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    // The platform is a static field, so it is read with a null instance. The value comes back as
    // an enum value that carries its own type, through which its name is found.
    const meta::FieldInfo* platform = registry.find("Application")->field("platform");
    ASSERT_NE(platform, nullptr);
    const meta::Value read = platform->get(nullptr);
    const auto* value = read.as<meta::EnumValue>();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value->type->enumName(value->value), "Android");
    in->setPlatform(RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
}

TEST_F(InputTest, TheFrameRateTargetIsKeptAndQuitAsksTheEngineToEnd) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    std::string error;
    ASSERT_TRUE(registry.find("Application")->field("targetFrameRate")->set(nullptr, 60, error));
    EXPECT_EQ(Application::targetFrameRate(), 60);
    // Quit only raises a request on the engine; it is checked before and after, so the change is
    // known to come from the call.
    EXPECT_FALSE(engine->quitRequested());
    ASSERT_TRUE(callStatic("Application", "Quit").ok);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(logged("application: quit requested"));
}

TEST_F(InputTest, WithoutAnInputSystemNothingIsPressed) {
    in->pointerDown();
    // The old engine is destroyed first. Assigning the new one directly would build it while the
    // old one still existed. From here on, in must not be used.
    engine.reset();
    engine = std::make_unique<Engine>(registry, Device{prefs, clock, log});
    // This engine has no InputSystem, so the static reads fall back to their defaults: nothing
    // pressed, axes at zero and Android as the platform. The press made on the old engine does not
    // carry over.
    engine->runFrames(1);
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
}

} // namespace
} // namespace engine::test

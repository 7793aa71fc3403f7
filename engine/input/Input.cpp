/*
 * Answers the game's input questions by looking up the running engine's InputSystem on each call
 * and forwarding to it, holding no state here. Where there is no such system, reads fall back to a
 * neutral value and writes are dropped. Quitting is the exception, as it goes to the engine
 * itself.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"
#include "engine/loop/Engine.h"

namespace engine::input {

bool Input::getMouseButton(int button) {
    const InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    return button == 0 && in && in->pointerHeld();
}

bool Input::getMouseButtonDown(int button) {
    const InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    return button == 0 && in && in->pointerWentDown();
}

bool Input::getMouseButtonUp(int button) {
    const InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    return button == 0 && in && in->pointerWentUp();
}

float Input::getAxis(const std::string& name) {
    // Not const, unlike the other reads, because axis() remembers which unknown names it has
    // reported.
    InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    return in ? in->axis(name) : 0.f;
}

bool Input::getKeyDown(KeyCode key) {
    const InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    return in && in->keyWentDown(key);
}

Vec3 Input::mousePosition() {
    const InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    const Vec2 p = in ? in->pointerPosition() : Vec2{0.f};
    return {p.x, p.y, 0.f};
}

RuntimePlatform Application::platform() {
    const InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    return in ? in->platform() : InputSystem::kDefaultPlatform;
}

int Application::targetFrameRate() {
    const InputSystem* in = engine::runSystem<engine::input::InputSystem>();
    // -1 is also what an InputSystem holds until a target is set.
    return in ? in->targetFrameRate() : -1;
}

void Application::setTargetFrameRate(int fps) {
    if (InputSystem* in = engine::runSystem<engine::input::InputSystem>())
        in->setTargetFrameRate(fps);
}

void Application::quit() {
    // run() asserts that an engine is running, so unlike the calls above this one must not be made
    // outside a run.
    Engine& e = engine::run();
    e.log().info("application: quit requested");
    e.requestQuit();
}

} // namespace engine::input

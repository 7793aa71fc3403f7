#pragma once
// What the game asks of input, as statics over the running engine's InputSystem. Only the
// primary button (0) exists; a run without an input system reads nothing pressed.

#include "engine/core/Math.h"
#include "engine/input/InputCodes.h"

#include <string>

namespace engine::input {

class Input {
  public:
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static float getAxis(const std::string& name);
    // Pointer axes are not smoothed, so raw and smoothed read the same.
    static float getAxisRaw(const std::string& name) { return getAxis(name); }
    static bool getKeyDown(KeyCode key);
    // Pixels from the bottom left; z is always 0.
    static Vec3 mousePosition();
};

class Application {
  public:
    static RuntimePlatform platform();
    static int targetFrameRate();
    // Kept for the game to read; the headless host's frame rate is the host's own setting.
    static void setTargetFrameRate(int fps);
    // Asks the engine to end the run (Engine::requestQuit).
    static void quit();
};

} // namespace engine::input

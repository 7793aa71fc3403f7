#pragma once
// The screen size in pixels. A headless run has no display, so the size is a value of the
// run (kept in the engine's singletons): 1920 x 1080, a landscape phone, until the host sets
// another with setResolution.

namespace engine::render {

class Screen {
  public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    // Sizes below one pixel are raised to one.
    static void setResolution(int width, int height);
};

} // namespace engine::render

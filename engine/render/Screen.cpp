/*
 * Keeps the screen size among the running engine's singletons, so the size belongs to the run and
 * not to the process.
 */
#include "engine/render/Screen.h"

#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"

#include <algorithm>

namespace engine::render {

namespace {
struct ScreenSize {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};
ScreenSize& size() {
    return engine::runSingletons().get<ScreenSize>();
}
} // namespace

int Screen::width() {
    return size().width;
}
int Screen::height() {
    return size().height;
}

void Screen::setResolution(int width, int height) {
    // The floor of one also keeps Camera's width / height from dividing by zero.
    size() = {std::max(width, 1), std::max(height, 1)};
}

} // namespace engine::render

#include "app/window/FrameView.h"

#include "app/window/InputMap.h"
#include "app/window/Palette.h"

namespace app::window {

std::vector<std::pair<Rgba, std::string>> FrameView::legend() {
    return {
        {palette::ground, "ground"},
        {palette::building, "buildings, walls, ramps (solid colliders)"},
        {palette::carZone, "car zone (outline)"},
        {palette::bikeZone, "bike zone (outline)"},
        {palette::bay, "bay, catch area, other trigger zones (outline)"},
        {palette::player, "you: on foot a triangle, driving a rectangle (dot at the front)"},
        {palette::enemy, "enemies: on foot a triangle, vehicles a rectangle"},
        {palette::dead, "a fallen enemy (cross)"},
        {palette::coin, "minimap markers (bottom right corner)"},
    };
}

void FrameView::build(const engine::World& world, WindowSize window, Point pointer) {
    list_.clear();
    world_.build(world, window, list_);
    interface_.build(world, window, pointer, list_);
    if (showHelp)
        help(window);
    else
        list_.text({{8.f, window.height - 12.f},
                    "F1: keys and legend",
                    14.f,
                    palette::outline.withAlpha(160),
                    TextAlign::Left});
}

void FrameView::help(WindowSize window) {
    list_.rect({{window.width / 2, window.height / 2},
                {window.width, window.height},
                0.f,
                palette::overlayBack,
                true});
    const float left = 40.f, keys = 260.f, size = 18.f, step = 24.f;
    float y = 40.f;
    list_.text({{left, y}, "Keys", 22.f, palette::outline, TextAlign::Left});
    for (const auto& [key, what] : InputMap::helpLines()) {
        y += step;
        list_.text({{left, y}, key, size, palette::coin, TextAlign::Left});
        list_.text({{keys, y}, what, size, palette::outline, TextAlign::Left});
    }
    y += step * 1.5f;
    list_.text({{left, y}, "Map", 22.f, palette::outline, TextAlign::Left});
    for (const auto& [colour, what] : legend()) {
        y += step;
        list_.rect({{left + 10.f, y}, {20.f, 14.f}, 0.f, colour, true});
        list_.text({{left + 30.f, y}, what, size, palette::outline, TextAlign::Left});
    }
}

} // namespace app::window

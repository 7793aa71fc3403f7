/*
 * Puts one frame together as a flat draw list, which a backend later plays back in order, so
 * whatever is added later covers what came before. build empties the list, lets the world view and
 * then the interface view add to it, and ends with either the help page or the one-line key hint.
 * The help page takes its rows from the input map and from legend, and sizes them to the window.
 */
#include "app/window/FrameView.h"

#include "app/window/InputMap.h"
#include "app/window/Palette.h"

#include <algorithm>

namespace app::window {

// The help page shows these rows in this order and counts them for its line height, so a new row
// makes the lines closer in a low window.
std::vector<std::pair<Rgba, std::string>> FrameView::legend() {
    return {
        {palette::ground, "ground"},
        {palette::building, "buildings, walls, ramps (solid colliders)"},
        {palette::carZone, "car zone (outline)"},
        {palette::bikeZone, "bike zone (outline)"},
        {palette::bay, "parking bay (outline)"},
        {palette::zone, "other trigger zones: catch areas, mounts (outline)"},
        {palette::path, "waypoint paths of walkers and drivers (dotted)"},
        {palette::player, "you: on foot a triangle, driving a rectangle (dot at the front)"},
        {palette::enemy, "enemies: on foot a triangle, vehicles a rectangle, helicopters a "
                         "cross in a rotor circle (green arc: hit points left)"},
        {palette::bus, "the escorted bus"},
        {palette::civilian, "civilians (dots); a hostage ringed red: do not shoot"},
        {palette::dead, "a fallen enemy (cross), a fallen civilian (dot)"},
        {palette::coin, "coins to pick up; the minimap's markers (top left corner)"},
    };
}

void FrameView::build(const engine::World& world, WindowSize window, Point pointer) {
    list_.clear();
    if (mapView)
        world_.build(world, window, list_);
    else
        world_.buildMinimap(world, window, list_);
    // After the world, so that the canvases lie on top of the map or minimap.
    interface_.build(world, window, pointer, list_);
    if (showHelp)
        help(window);
    else if (keyHint)
        list_.text({{8.f, window.height - 12.f},
                    mapView ? "F1: keys and legend" : "F1: keys and legend   M: map",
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
    // Every line fits the window's height: the step shrinks with it, the text with the step.
    const std::size_t lines = InputMap::helpLines().size() + legend().size() + 4;
    // For example, 32 lines in a window 720 high give 680 / 32 = 21.25 pixels a line; from 808
    // high upward the cap of 24 holds.
    const float step = std::min(24.f, (window.height - 40.f) / static_cast<float>(lines));
    const float size = step * 0.75f, left = 40.f, keys = left + size * 12.f;
    float y = 20.f + step;
    list_.text({{left, y}, "Keys", size * 1.2f, palette::outline, TextAlign::Left});
    for (const auto& [key, what] : InputMap::helpLines()) {
        y += step;
        list_.text({{left, y}, key, size, palette::coin, TextAlign::Left});
        list_.text({{keys, y}, what, size, palette::outline, TextAlign::Left});
    }
    // This gap and the two headings are what the 4 extra lines in the count make room for.
    y += step * 1.5f;
    list_.text({{left, y}, "Map", size * 1.2f, palette::outline, TextAlign::Left});
    for (const auto& [colour, what] : legend()) {
        y += step;
        list_.rect({{left + 10.f, y}, {20.f, size * 0.75f}, 0.f, colour, true});
        list_.text({{left + 30.f, y}, what, size, palette::outline, TextAlign::Left});
    }
}

} // namespace app::window

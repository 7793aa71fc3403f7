/*
 * Colours come in two forms here. Interface faces stay engine::Color floats, so they can still be
 * mixed or faded before toRgba packs them into bytes; the map's colours are ready Rgba bytes that
 * go straight into draw commands. A new entry should take the form its callers need.
 */
#pragma once
// The window's colours: one place, so the legend in the README and on F1 matches the map.

#include "app/window/DrawList.h"
#include "engine/core/Math.h"

#include <algorithm>

namespace app::window {

// The fade multiplies the colour's own alpha before clamping. Adding 0.5 rounds to the nearest
// byte: 0.5 gives 127.5, then 128.
inline Rgba toRgba(const engine::Color& c, float alpha = 1.f) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)};
}

// Alpha is blended too, and t is not clamped, so values outside 0 to 1 overshoot.
inline engine::Color mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The white carries c's own alpha, so only the colour moves: 0.2 becomes 0.4.
inline engine::Color lighter(const engine::Color& c) {
    return mix(c, {1.f, 1.f, 1.f, c.a}, 0.25f);
}

namespace palette {
// Interface.
inline const engine::Color buttonFace{0.16f, 0.2f, 0.3f, 0.92f};
inline const engine::Color greyedFace{0.3f, 0.3f, 0.3f, 0.85f};
inline const engine::Color greyedTextC{0.6f, 0.6f, 0.6f, 1.f};
inline const Rgba greyedText{150, 150, 150, 255};
inline const Rgba outline{235, 235, 240, 255};
inline const engine::Color sliderFill{0.3f, 0.6f, 1.f, 1.f};
// World.
inline const Rgba background{24, 26, 32, 255};
inline const Rgba ground{30, 64, 36, 255};
inline const Rgba building{78, 80, 86, 255};
inline const Rgba carZone{70, 130, 255, 200};
inline const Rgba bikeZone{80, 220, 110, 200};
inline const Rgba bay{250, 215, 60, 200};
inline const Rgba zone{190, 150, 255, 170}; // any other trigger zone
inline const Rgba path{220, 220, 220, 150};
inline const Rgba hostage{245, 245, 245, 255};
inline const Rgba health{80, 230, 90, 255};
inline const Rgba player{40, 230, 240, 255};
inline const Rgba enemy{235, 60, 50, 255};
inline const Rgba dead{140, 140, 140, 255};
inline const Rgba bus{250, 215, 60, 255};
inline const Rgba civilian{245, 245, 245, 255};
inline const Rgba coin{255, 200, 40, 255};
inline const Rgba shot{255, 240, 90, 255};
inline const Rgba minimapBack{10, 12, 16, 200};
inline const Rgba overlayBack{0, 0, 0, 190};
} // namespace palette

} // namespace app::window

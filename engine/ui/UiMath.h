#pragma once
// Clamps shared by the widgets. Bounds come from data, so a reversed pair (min above max)
// must not be undefined behaviour as std::clamp's is: below min wins, as the sliders read it.

#include <cmath>

namespace engine::ui {

inline float clampBetween(float v, float lo, float hi) {
    if (std::isnan(v))
        return lo; // a NaN would never compare equal and re-fire every write
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

inline float clamp01(float v) {
    return clampBetween(v, 0.f, 1.f);
}

} // namespace engine::ui

#pragma once
// Easing curves: plain `float f(float t)` on 0..1, exactly 0 at t = 0 and exactly 1 at t = 1
// (the overshooting ones, back and elastic, leave 0..1 in between), so a tween's first and
// last values are its start and end to the bit.

#include <cstdint>

namespace engine::tween {

using EaseFn = float (*)(float);

enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The curve of a tween that names none: a quick start settling into the end, as the common
// tween engines default to.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

EaseFn easeFunction(Ease ease);
const char* easeName(Ease ease);

namespace ease {
float linear(float t);       // y = t
float inSine(float t);       // y = 1 - cos(t pi/2)
float outSine(float t);      // y = sin(t pi/2)
float inOutSine(float t);    // y = (1 - cos(t pi)) / 2
float inQuad(float t);       // y = t^2
float outQuad(float t);      // y = 1 - (1 - t)^2
float inOutQuad(float t);    // y = 2t^2, then 1 - (2 - 2t)^2 / 2
float inCubic(float t);      // y = t^3
float outCubic(float t);     // y = 1 - (1 - t)^3
float inOutCubic(float t);   // y = 4t^3, then 1 - (2 - 2t)^3 / 2
float inQuart(float t);      // y = t^4
float outQuart(float t);     // y = 1 - (1 - t)^4
float inOutQuart(float t);   // y = 8t^4, then 1 - (2 - 2t)^4 / 2
float inQuint(float t);      // y = t^5
float outQuint(float t);     // y = 1 - (1 - t)^5
float inOutQuint(float t);   // y = 16t^5, then 1 - (2 - 2t)^5 / 2
float inExpo(float t);       // y = 2^(10t - 10), 0 at 0
float outExpo(float t);      // y = 1 - 2^(-10t), 1 at 1
float inOutExpo(float t);    // y = 2^(20t - 10) / 2, then (2 - 2^(10 - 20t)) / 2
float inCirc(float t);       // y = 1 - sqrt(1 - t^2): a quarter circle
float outCirc(float t);      // y = sqrt(1 - (t - 1)^2)
float inOutCirc(float t);    // the two quarter circles joined at (0.5, 0.5)
float inElastic(float t);    // y = -2^(10t - 10) sin((10t - 10.75) 2pi/3): growing wobble
float outElastic(float t);   // y = 2^(-10t) sin((10t - 0.75) 2pi/3) + 1: dying wobble
float inOutElastic(float t); // grows to the middle, then dies out (period 2pi/4.5)
float inBack(float t);       // y = 2.70158 t^3 - 1.70158 t^2: pulls back, then shoots
float outBack(float t);      // overshoots the end by 10%, then settles
float inOutBack(float t);    // pulls back, overshoots (strength 1.70158 x 1.525)
float inBounce(float t);     // y = 1 - outBounce(1 - t)
float outBounce(float t);    // four parabolic bounces of falling height
float inOutBounce(float t);  // inBounce on the first half, outBounce on the second
} // namespace ease

} // namespace engine::tween

/*
 * Computes the easing curves and maps the enumeration to them through one table. A tween looks its
 * curve up once, when the ease is set, and then holds a plain function pointer. The curves keep no
 * state and expect progress from 0 to 1. The in-out forms run an accelerating half below t = 0.5
 * and a decelerating half from there on, and both halves meet at 0.5.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::tween {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// The sine's argument is 10t times this, so one wobble takes 0.3 of the tween. The in-out form
// uses 20t with the constant below, a period of 0.225.
constexpr float kElastic = 2.f * kPi / 3.f;
constexpr float kElasticInOut = 2.f * kPi / 4.5f;

// Four parabolas that meet at height 1. Since n is d squared, the first reaches 1 at t = 1/d. Each
// later arc is centred on its lowest point: the second has its low of 0.75 at 1.5/d and regains
// 0.25 over the 0.5/d on either side.
float bounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d)
        return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

struct Entry {
    EaseFn fn;
    const char* name;
};

// Indexed by the numeric value of Ease, so the rows must keep the enumeration's order. A missing
// row would still compile and leave a null function in the last entry.
constexpr std::array<Entry, kEaseCount> kTable{{
    {ease::linear, "Linear"},
    {ease::inSine, "InSine"},
    {ease::outSine, "OutSine"},
    {ease::inOutSine, "InOutSine"},
    {ease::inQuad, "InQuad"},
    {ease::outQuad, "OutQuad"},
    {ease::inOutQuad, "InOutQuad"},
    {ease::inCubic, "InCubic"},
    {ease::outCubic, "OutCubic"},
    {ease::inOutCubic, "InOutCubic"},
    {ease::inQuart, "InQuart"},
    {ease::outQuart, "OutQuart"},
    {ease::inOutQuart, "InOutQuart"},
    {ease::inQuint, "InQuint"},
    {ease::outQuint, "OutQuint"},
    {ease::inOutQuint, "InOutQuint"},
    {ease::inExpo, "InExpo"},
    {ease::outExpo, "OutExpo"},
    {ease::inOutExpo, "InOutExpo"},
    {ease::inCirc, "InCirc"},
    {ease::outCirc, "OutCirc"},
    {ease::inOutCirc, "InOutCirc"},
    {ease::inElastic, "InElastic"},
    {ease::outElastic, "OutElastic"},
    {ease::inOutElastic, "InOutElastic"},
    {ease::inBack, "InBack"},
    {ease::outBack, "OutBack"},
    {ease::inOutBack, "InOutBack"},
    {ease::inBounce, "InBounce"},
    {ease::outBounce, "OutBounce"},
    {ease::inOutBounce, "InOutBounce"},
}};
} // namespace

EaseFn easeFunction(Ease e) {
    // A number outside the table gets the default curve, so the caller has a callable function
    // without checking.
    const auto i = static_cast<std::size_t>(e);
    return i < kTable.size() ? kTable[i].fn : kTable[static_cast<std::size_t>(kDefaultEase)].fn;
}

const char* easeName(Ease e) {
    const auto i = static_cast<std::size_t>(e);
    return i < kTable.size() ? kTable[i].name : "?";
}

namespace ease {

// Single precision, as the values they shape; curves whose formula leaves a rounding residue
// at an end pin the ends explicitly.

float linear(float t) {
    return t;
}

float inSine(float t) {
    // In single precision cos(pi/2) is a tiny non-zero number, so the end is pinned. At t = 0 the
    // cosine is exactly 1 and the result exactly 0.
    return t >= 1.f ? 1.f : 1.f - std::cos(t * kPi / 2.f);
}
float outSine(float t) {
    return t >= 1.f ? 1.f : std::sin(t * kPi / 2.f);
}
float inOutSine(float t) {
    return t >= 1.f ? 1.f : (1.f - std::cos(t * kPi)) / 2.f;
}

float inQuad(float t) {
    return t * t;
}
float outQuad(float t) {
    const float u = 1.f - t;
    return 1.f - u * u;
}
float inOutQuad(float t) {
    const float u = 2.f - 2.f * t;
    // The factor 2 brings the first half to 0.5 at t = 0.5, where u is 1 and the second half gives
    // 1 - 1/2. Higher powers need larger factors, up to 16 for the fifth: 16/32 = 0.5.
    return t < 0.5f ? 2.f * t * t : 1.f - u * u / 2.f;
}

float inCubic(float t) {
    return t * t * t;
}
float outCubic(float t) {
    const float u = 1.f - t;
    return 1.f - u * u * u;
}
float inOutCubic(float t) {
    const float u = 2.f - 2.f * t;
    return t < 0.5f ? 4.f * t * t * t : 1.f - u * u * u / 2.f;
}

float inQuart(float t) {
    return t * t * t * t;
}
float outQuart(float t) {
    const float u = 1.f - t;
    return 1.f - u * u * u * u;
}
float inOutQuart(float t) {
    const float u = 2.f - 2.f * t;
    return t < 0.5f ? 8.f * t * t * t * t : 1.f - u * u * u * u / 2.f;
}

float inQuint(float t) {
    return t * t * t * t * t;
}
float outQuint(float t) {
    const float u = 1.f - t;
    return 1.f - u * u * u * u * u;
}
float inOutQuint(float t) {
    const float u = 2.f - 2.f * t;
    return t < 0.5f ? 16.f * t * t * t * t * t : 1.f - u * u * u * u * u / 2.f;
}

float inExpo(float t) {
    // Without the pin, t = 0 would give 2^-10, about 0.001, and the tween would begin off its
    // start value.
    return t <= 0.f ? 0.f : std::exp2(10.f * t - 10.f);
}
float outExpo(float t) {
    return t >= 1.f ? 1.f : 1.f - std::exp2(-10.f * t);
}
float inOutExpo(float t) {
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    return t < 0.5f ? std::exp2(20.f * t - 10.f) / 2.f : (2.f - std::exp2(10.f - 20.f * t)) / 2.f;
}

float inCirc(float t) {
    // The clamp keeps a t just past 1 from putting a negative number under the root, which would
    // yield NaN.
    return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
}
float outCirc(float t) {
    const float u = t - 1.f;
    return std::sqrt(std::max(0.f, 1.f - u * u));
}
float inOutCirc(float t) {
    const float u = 2.f * t, v = 2.f - 2.f * t;
    return t < 0.5f ? (1.f - std::sqrt(std::max(0.f, 1.f - u * u))) / 2.f
                    : (std::sqrt(std::max(0.f, 1.f - v * v)) + 1.f) / 2.f;
}

float inElastic(float t) {
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    // Near t = 1 the angle approaches -0.75 x 2pi/3 = -pi/2, so the sine nears -1 and the curve
    // runs into the pinned 1 without a jump.
    return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElastic);
}
float outElastic(float t) {
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElastic) + 1.f;
}
float inOutElastic(float t) {
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    // At t = 0.5 the angle is -1.125 x 2pi/4.5 = -pi/2, so s is -1 and both halves give 0.5.
    const float s = std::sin((20.f * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -std::exp2(20.f * t - 10.f) * s / 2.f
                    : std::exp2(10.f - 20.f * t) * s / 2.f + 1.f;
}

float inBack(float t) {
    if (t >= 1.f)
        return 1.f;
    return (kBack + 1.f) * t * t * t - kBack * t * t;
}
float outBack(float t) {
    if (t <= 0.f)
        return 0.f;
    const float u = t - 1.f;
    return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
}
float inOutBack(float t) {
    const float u = 2.f * t, v = 2.f * t - 2.f;
    // No pins are needed: u is 0 at the start and v is 0 at the end, which leaves exactly 0 and
    // 2/2.
    return t < 0.5f ? u * u * ((kBackInOut + 1.f) * u - kBackInOut) / 2.f
                    : (v * v * ((kBackInOut + 1.f) * v + kBackInOut) + 2.f) / 2.f;
}

float inBounce(float t) {
    return t <= 0.f ? 0.f : 1.f - bounce(1.f - t);
}
float outBounce(float t) {
    return t >= 1.f ? 1.f : bounce(t);
}
float inOutBounce(float t) {
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    // At t = 0.25 the first half takes bounce(0.5) = 0.765625 and returns (1 - 0.765625) / 2,
    // about 0.117.
    return t < 0.5f ? (1.f - bounce(1.f - 2.f * t)) / 2.f : (1.f + bounce(2.f * t - 1.f)) / 2.f;
}

} // namespace ease
} // namespace engine::tween

#pragma once
// The numbers of a window script's own commands (`wait`, `frames`, `click X Y`), read by the
// rules `pursuit run` reads a script's numbers by: digits with an optional fraction, no
// exponent, no sign where none is meant, and nothing beyond what the window can count.

#include <optional>
#include <string>
#include <string_view>

namespace app::window {

// The longest wait a window script may ask for, in seconds.
inline constexpr double kLongestScriptWait = 24 * 3600.0;
// How far from the window's corner a scripted click may be, in pixels.
inline constexpr float kFarthestScriptClick = 100000.f;

struct ScriptPoint {
    float x = 0.f;
    float y = 0.f;
};

// `1.5s`, `300ms`: seconds. Nothing, with `*error` set, for anything else.
std::optional<double> scriptWait(std::string_view word, std::string* error);
// A whole number of frames that the window's frame counter holds.
std::optional<int> scriptFrames(std::string_view word, std::string* error);
// `click X Y` in window pixels.
std::optional<ScriptPoint> scriptPoint(std::string_view x, std::string_view y, std::string* error);

} // namespace app::window

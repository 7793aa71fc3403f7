/*
 * Turns the words of a script command into checked numbers: each reader lets the scenario parser
 * take the word, then applies its own range before the value is handed on. On refusal it returns
 * nothing and writes a message that quotes the word. `error` is dereferenced without a test, so it
 * must point at a string; on success it is left untouched.
 */
#include "app/window/ScriptNumbers.h"

#include "app/scenario/ScriptTerms.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace app::window {

namespace {
// Quotes at most 40 characters, so a long word can't swamp the message; a word of 41 ends in
// `...`.
std::string got(std::string_view word) {
    return ", got \"" + std::string(word.substr(0, 40)) + (word.size() > 40 ? "...\"" : "\"");
}
} // namespace

std::optional<double> scriptWait(std::string_view word, std::string* error) {
    const std::optional<double> seconds = scenario::parseDuration(word);
    // The limit itself is accepted: 86400s passes.
    if (seconds && *seconds <= kLongestScriptWait)
        return seconds;
    *error = "wait needs a duration such as 1.5s or 300ms, at most " +
             std::to_string(static_cast<int>(kLongestScriptWait)) + "s" + got(word);
    return std::nullopt;
}

std::optional<int> scriptFrames(std::string_view word, std::string* error) {
    const std::optional<std::uint64_t> n = scenario::parseWhole(word);
    // The range is checked on the 64-bit value, before the cast to `int` could change it.
    constexpr auto kMost = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (n && *n <= kMost)
        return static_cast<int>(*n);
    *error = "frames needs a whole number from 0 to " + std::to_string(kMost) + got(word);
    return std::nullopt;
}

std::optional<ScriptPoint> scriptPoint(std::string_view x, std::string_view y, std::string* error) {
    const std::optional<double> px = scenario::parseNumber(x);
    const std::optional<double> py = scenario::parseNumber(y);
    // `fabs` bounds both signs, and an unparsed number counts as out of range.
    const auto near = [](const std::optional<double>& v) {
        return v && std::fabs(*v) <= kFarthestScriptClick;
    };
    if (near(px) && near(py))
        return ScriptPoint{static_cast<float>(*px), static_cast<float>(*py)};
    *error = "click needs a button label or the numbers X Y (window pixels, at most " +
             std::to_string(static_cast<int>(kFarthestScriptClick)) + " away)" +
             got(std::string(x) + " " + std::string(y));
    return std::nullopt;
}

} // namespace app::window

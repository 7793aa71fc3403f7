/*
 * Turns the bot's choices into scenario commands and remembers which axes and buttons it has down.
 * Holds, drags and taps first check that the control is published, and a new held state is stored
 * only after its command succeeded. frame() ends the round: it zeroes axes that were not held
 * again, runs one frame, then lifts tapped buttons, so a frame's choices must be made before it.
 */
#include "app/autoplay/Hands.h"

#include "app/GameApp.h"
#include "app/scenario/ScriptAst.h"
#include "kits/touch/TouchInput.h"

#include <cmath>
#include <sstream>

namespace app::autoplay {

namespace {

// Rounds to three decimals for the command's text, so 0.12345 shows as 0.123; the action sent with
// it keeps the full value.
std::string number(float v) {
    std::ostringstream s;
    s << std::round(v * 1000.f) / 1000.f;
    return s.str();
}

} // namespace

bool Hands::published(const std::string& name) const {
    return kits::touch::TouchInput::of(session_.app().engine()).isPublished(name);
}

bool Hands::run(const std::string& name, const std::string& text, scenario::Action action) {
    scenario::Command c{name, "autoplay", ++line_, text, std::move(action)};
    const scenario::Outcome outcome = session_.run(c);
    if (!outcome.ok)
        refusal_ = text + ": " + outcome.detail;
    return outcome.ok;
}

void Hands::hold(const std::string& axis, float value) {
    if (!published(axis))
        return;
    // Marked before the equality test: an unchanged value sends no command, yet must still keep
    // frame() from letting go.
    heldThisFrame_.insert(axis);
    const auto it = held_.find(axis);
    if (it != held_.end() && it->second == value)
        return;
    if (run("touch axis", "touch axis \"" + axis + "\" " + number(value),
            scenario::TouchAxis{axis, value}))
        held_[axis] = value;
}

void Hands::drag(const std::string& axis, float value) {
    if (value == 0.f || !published(axis))
        return;
    run("touch axis", "touch axis \"" + axis + "\" " + number(value),
        scenario::TouchAxis{axis, value});
}

void Hands::holdButton(const std::string& button, bool down) {
    if (down == (buttonsDown_.count(button) > 0))
        return;
    // Going down needs the control on screen; a release is tried even after it has gone.
    if (down && !published(button))
        return;
    if (run("touch button", "touch button \"" + button + "\" " + (down ? "down" : "up"),
            scenario::TouchButton{button, down})) {
        if (down)
            buttonsDown_.insert(button);
        else
            buttonsDown_.erase(button);
    } else if (!down) {
        buttonsDown_.erase(button); // the control went away, and the finger with it
    }
}

void Hands::tap(const std::string& button) {
    if (buttonsDown_.count(button) || !published(button))
        return;
    holdButton(button, true);
    // A refused press is neither counted nor queued for release.
    if (buttonsDown_.count(button)) {
        releaseNext_.insert(button);
        ++taps_[button];
    }
}

int Hands::taps(const std::string& button) const {
    const auto it = taps_.find(button);
    return it == taps_.end() ? 0 : it->second;
}

bool Hands::press(const std::string& path) {
    return run("press", "press \"" + path + "\"", scenario::Press{path});
}

bool Hands::frame() {
    for (auto it = held_.begin(); it != held_.end();) {
        // An axis already at 0 needs no release, and keeping its entry lets a repeated hold at 0
        // send nothing.
        if (heldThisFrame_.count(it->first) || it->second == 0.f) {
            ++it;
            continue;
        }
        // A control that has left the screen gets no command, but its entry is dropped all the
        // same.
        if (published(it->first))
            run("touch axis", "touch axis \"" + it->first + "\" 0",
                scenario::TouchAxis{it->first, 0.0});
        it = held_.erase(it);
    }
    heldThisFrame_.clear();
    const bool ok = run("frames", "frames 1", scenario::Frames{1});
    // A tapped button comes up in the frame after the one it went down in.
    for (const std::string& b : std::set<std::string>(releaseNext_))
        holdButton(b, false);
    releaseNext_.clear();
    return ok;
}

} // namespace app::autoplay

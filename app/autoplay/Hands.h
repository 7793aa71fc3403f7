#pragma once
// The autoplay bot's fingers: every touch goes through the scenario commands a script would
// write (`touch axis`, `touch button`, `press`, `frames 1`), so the bot takes exactly the
// road a finger on the page and a key in the window take, and is refused what they would be
// (a control not on screen, a button under a dialog).
//
// A stick or pedal is held where the last frame's choice put it and let go (back to 0) in a
// frame that does not touch it again; a look drag moves the view in that frame only.

#include "app/scenario/Commands.h"

#include <map>
#include <set>
#include <string>

namespace app::autoplay {

class Hands {
  public:
    explicit Hands(scenario::Session& session) : session_(session) {}

    // Holds a stick's or a pedal's axis at `value` this frame (nothing when that control is
    // not on screen).
    void hold(const std::string& axis, float value);
    // A drag on the look pad: moves by `value` in the next frame.
    void drag(const std::string& axis, float value);
    // A button down this frame and up the next.
    void tap(const std::string& button);
    void holdButton(const std::string& button, bool down);
    // A press on an interface button by its path; false when it was refused.
    bool press(const std::string& path);
    // Lets go of what was not held this frame and runs one frame.
    bool frame();

    int taps(const std::string& button) const;
    // Why the last refused touch was refused.
    const std::string& lastRefusal() const { return refusal_; }

  private:
    bool run(const std::string& name, const std::string& text, scenario::Action action);
    bool published(const std::string& name) const;

    scenario::Session& session_;
    std::map<std::string, float> held_;   // axes held now
    std::set<std::string> heldThisFrame_; // axes written this frame
    std::set<std::string> buttonsDown_;   // buttons down now
    std::set<std::string> releaseNext_;   // tapped buttons to lift in the next frame
    std::map<std::string, int> taps_;
    std::string refusal_;
    int line_ = 0;
};

} // namespace app::autoplay

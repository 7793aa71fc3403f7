#pragma once
// The touch controls' named inputs of one run: buttons (held, went down, came up) and axes,
// by the names the on-screen controls publish. A phone's touches, the window's keys and a
// scenario's `touch` commands all write here; the game reads here and nowhere else, so the
// three take one road into the game.
//
// Edges follow the input system's rule: a write between frames (or during one) belongs to
// the next frame, and "went down" / "came up" read true only while that frame runs. A touch
// pad's movement is an axis that holds for that one frame only. A name nothing ever wrote
// reads as not held and 0.
//
// Controls on screen publish their names (counted, as two controls may share one); the
// scenario commands refuse a name no visible control publishes, as a finger cannot touch a
// control that is not there.

#include "engine/EngineFwd.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kits::touch {

class TouchInput {
  public:
    // The running engine's touch input (a per-run singleton).
    static TouchInput& current();
    static TouchInput& of(engine::Engine& run);

    // --- host side -----------------------------------------------------------------------
    void setButton(std::string_view name, bool down);
    void setAxis(std::string_view name, float value);
    // An axis that reads `value` in the next frame only (a drag's movement); adds up over
    // several writes before that frame.
    void nudgeAxis(std::string_view name, float value);
    // Every button up and every axis at 0 (the window lost focus, a control went away).
    void releaseAll();

    // --- game side -----------------------------------------------------------------------
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    // Touch controls are not smoothed: raw and smoothed read the same.
    float axis(std::string_view name) const;
    float axisRaw(std::string_view name) const { return axis(name); }

    // --- published controls --------------------------------------------------------------
    // `movement`: the axis is a drag's movement (a touch pad), written with nudgeAxis.
    void publish(std::string_view name, bool movement = false);
    void withdraw(std::string_view name);
    bool isPublished(std::string_view name) const;
    bool isMovementAxis(std::string_view name) const;
    std::vector<std::string> published() const;

  private:
    struct ButtonState {
        bool held = false;
        std::int64_t downFrame = 0, upFrame = 0;
    };
    struct AxisState {
        float value = 0.f;
        float nudge = 0.f;
        std::int64_t nudgeFrame = 0;
    };
    static std::int64_t frame();
    static bool thisFrame(std::int64_t stamp) { return stamp != 0 && stamp == frame(); }

    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    struct Published {
        int count = 0;
        bool movement = false;
    };
    std::map<std::string, Published, std::less<>> published_;
};

} // namespace kits::touch

#pragma once
// The run's input state: the primary pointer (mouse or first touch), keys, the platform the
// run counts as, the frame-rate target. The host (scenario runner, console) writes it
// between frames; the game reads it through Input and Application.
//
// "This frame" edges (pointer down / up, key down, pointer movement) belong to the frame that
// follows the host's call: each is stamped with that frame's number and reads true only
// while it runs, from its first step to its last (late update and routines included), so no
// reset call is needed. A call made during a frame counts for the next one.
//
// The axes "Mouse X" / "Mouse Y" are the pointer's movement this frame in pixels times
// kMouseAxisPerPixel (0.1, the usual mouse sensitivity): a drag of 20 pixels reads 2.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/input/InputCodes.h"
#include "engine/loop/EngineSystem.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::input {

class InputSystem : public EngineSystem {
  public:
    static constexpr float kMouseAxisPerPixel = 0.1f;
    // The game is made for phones: a run counts as Android unless the host says otherwise.
    static constexpr RuntimePlatform kDefaultPlatform = RuntimePlatform::Android;

    explicit InputSystem(Engine& engine);

    // --- host side ---------------------------------------------------------------------
    void pointerDown();
    void pointerUp();
    // Moves the pointer by (dx, dy) pixels; moves before one frame add up.
    void pointerMove(float dx, float dy);
    void setPointerPosition(Vec2 pixels);
    void pressKey(KeyCode key);
    void pressBack() { pressKey(KeyCode::Escape); }
    void setPlatform(RuntimePlatform platform) { platform_ = platform; }

    // --- game side ---------------------------------------------------------------------
    bool pointerHeld() const { return held_; }
    bool pointerWentDown() const { return thisFrame(downFrame_); }
    bool pointerWentUp() const { return thisFrame(upFrame_); }
    Vec2 pointerPosition() const { return position_; }
    Vec2 pointerDelta() const { return thisFrame(moveFrame_) ? delta_ : Vec2{0.f}; }
    bool keyWentDown(KeyCode key) const;
    // "Mouse X", "Mouse Y"; "Mouse ScrollWheel", "Horizontal" and "Vertical" read 0 (no wheel,
    // no keyboard). Any other name reads 0 and is reported once.
    float axis(std::string_view name);

    RuntimePlatform platform() const { return platform_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    std::int64_t frame() const;
    std::int64_t nextFrame() const { return frame() + 1; }
    bool thisFrame(std::int64_t stamp) const { return stamp != 0 && stamp == frame(); }

    Engine& engine_;
    bool held_ = false;
    std::int64_t downFrame_ = 0, upFrame_ = 0, moveFrame_ = 0;
    Vec2 position_{0.f};
    Vec2 delta_{0.f};
    std::vector<std::pair<KeyCode, std::int64_t>> keyFrames_;
    std::set<std::string, std::less<>> reportedAxes_;
    RuntimePlatform platform_ = kDefaultPlatform;
    int targetFrameRate_ = -1; // no target
};

} // namespace engine::input

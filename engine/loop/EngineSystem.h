#pragma once
// A subsystem driven by the frame loop: physics in step 4, tweens in step 7.

namespace engine {

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    // Step 4: one fixed physics step of `dt` game seconds.
    virtual void fixedStep(float /*dt*/) {}
    // Step 7: advance by this frame's game and real deltas.
    virtual void frameStep(float /*gameDelta*/, float /*realDelta*/) {}
};

} // namespace engine

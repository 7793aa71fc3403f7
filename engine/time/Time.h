#pragma once
// The engine's clocks. Game time follows the time scale; real time does not. Each clock is
// sampled once per frame, in step 1, so every reader in a frame sees the same values.

#include <cstdint>

namespace engine {

struct Time {
    float timeScale = 1.f;
    double time = 0.0;     // game time since start
    double realtime = 0.0; // real time since start
    float deltaTime = 0.f; // game delta of this frame
    float unscaledDeltaTime = 0.f;
    float smoothDeltaTime = 0.f; // game delta smoothed over recent frames
    float fixedDeltaTime = 0.02f;
    double fixedAccumulator = 0.0; // game time not yet consumed by physics steps
    std::int64_t frameCount = 0;
    std::int64_t physicsSteps = 0;

    // Step 1 of a frame.
    void advance(double realDelta) {
        unscaledDeltaTime = static_cast<float>(realDelta);
        const double gameDelta = realDelta * static_cast<double>(timeScale);
        deltaTime = static_cast<float>(gameDelta);
        realtime += realDelta;
        time += gameDelta;
        fixedAccumulator += gameDelta;
        // An exponential moving average; the first frame seeds it.
        smoothDeltaTime =
            frameCount == 0 ? deltaTime : smoothDeltaTime + (deltaTime - smoothDeltaTime) * 0.2f;
        ++frameCount;
    }
};

} // namespace engine

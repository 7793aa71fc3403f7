#pragma once
// An attention wiggle for a button: a quick swing between -15 and +15 degrees every 1.5 s,
// while its scale breathes up to `targetScale` and back once a second each way. Game time, so
// it rests while a level is paused; disabling the object stops it, wiggles in waiting too.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class Vibrator : public engine::Component {
  public:
    static constexpr float kSwingDegrees = 15.f;
    static constexpr float kHalfSwingSeconds = 0.075f;
    static constexpr float kWigglePeriod = 1.5f; // from one wiggle's start to the next's

    float targetScale = 1.1f;
    int numberOfLoops = 10; // half-swings per wiggle
    engine::Ref<engine::GameObject> myTransform;

    void onEnable() override;
    void onDisable() override;
    void Animate(float delay);
    void Scale();

    static void describe(engine::meta::TypeBuilder<Vibrator>& t);
};

} // namespace game

#pragma once
// Cutscene camera work: flies `cameraObject` through its shots over and over (each a move and
// turn from a start marker to an end marker in game time, then a one-second pause in real time
// and a jump to the next shot's start), while the sky turns at 0.4 degrees per second of game
// time. It runs whenever its object is enabled; re-enabling restarts at shot 0. With no shots
// it does nothing.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace game {

struct TransitionTween {
    engine::Ref<engine::GameObject> startingTransform;
    engine::Ref<engine::GameObject> endingTransform;
    float tweenDuration = 3.f;

    static void describe(engine::meta::TypeBuilder<TransitionTween>& t);
};

class CutsceneTweener : public engine::Component {
  public:
    static constexpr double kPauseSeconds = 1.0; // real time between shots
    static constexpr float kSkyDegreesPerSecond = 0.4f;

    engine::Ref<engine::GameObject> cameraObject;
    std::vector<TransitionTween> CameraTransform;
    int index = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void ChangeCamera();
    engine::Routine NextCamera();

    static void describe(engine::meta::TypeBuilder<CutsceneTweener>& t);

  private:
    void placeAtStart();
    engine::tween::Sequence shot_;
};

} // namespace game

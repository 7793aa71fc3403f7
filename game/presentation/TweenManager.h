#pragma once
// A menu panel's entrance: on every enabling it cancels what still runs on its object, then
// slides its anchored position, grows or shrinks it, and fades its images and texts, each as
// the editor flags ask. Every tween here runs in real time, so a panel opened while a level
// is paused still arrives.
//
// Named as the scenes know it; the engine's tween engine is engine::tween::TweenManager.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace game {

class TweenManager : public engine::Component {
  public:
    bool isScale = false;
    bool isScaleLoop = false;
    float startScale = 2.f;
    float endScale = 1.f;
    float delayDuration = 0.f;
    engine::tween::LoopType scaleLoopType = engine::tween::LoopType::Yoyo;
    bool isPosition = true;
    bool isLoopable = false;
    bool playSound = false;        // whoosh when the slide completes
    bool playSoundOnStart = false; // whoosh when the slide starts
    float positionDelay = 0.f;
    bool isX = false;
    float startX = 0.f;
    float endX = 0.f;
    bool isY = true;
    float startY = 0.f;
    float endY = 0.f;
    bool isFade = false;
    bool isChild = true;
    bool isLoop = false;
    engine::tween::LoopType fadeLoopType = engine::tween::LoopType::Yoyo;
    float startFadeVal = 1.f;
    float endFadeVal = 0.f;
    float duration = 1.f;
    engine::tween::Ease ease = engine::tween::Ease::Linear;
    engine::Ref<engine::GameObject> rect;

    void onEnable() override;

    static void describe(engine::meta::TypeBuilder<TweenManager>& t);

  private:
    void slide();
    void grow();
    void fade();
    void fadeChildren();
};

} // namespace game

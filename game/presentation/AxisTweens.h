#pragma once
// Two endless real-time loops on a menu element, set by the same fields: `btnShine` sweeps a
// light streak's anchored position across its button, `ScaleTween` pulses the element's
// scale (x and y; z is held at 0, as the flat interface draws it). An axis left unticked keeps
// the value the element has when it is enabled.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace game {

class AxisTween : public engine::Component {
  public:
    bool isX = false;
    bool isY = false;
    bool isLoop = true;
    float startX = 0.f;
    float endX = 0.f;
    float startY = 0.f;
    float endY = 0.f;
    float duration = 2.f;

    static void describe(engine::meta::TypeBuilder<AxisTween>& t);

  protected:
    // From and to, each axis the flag's value or `now`'s.
    engine::Vec2 startFrom(engine::Vec2 now) const;
    engine::Vec2 endFrom(engine::Vec2 now) const;
    void loopIfAsked(const engine::tween::Tween& tween) const;
};

class btnShine : public AxisTween {
  public:
    void onEnable() override;
    static void describe(engine::meta::TypeBuilder<btnShine>& t);
};

class ScaleTween : public AxisTween {
  public:
    void onEnable() override;
    static void describe(engine::meta::TypeBuilder<ScaleTween>& t);
};

} // namespace game

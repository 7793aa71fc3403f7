#pragma once
// A 3D object's entrance: on every enabling it moves from its start to its end local position
// and grows from its start scale to unit scale, in game time (it stands still while a level is
// paused). Unlike the panel tween it does not cancel an entrance still running.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

namespace game {

class TweenManager3D : public engine::Component {
  public:
    bool isScale = false;
    float startScale = 2.f;
    bool isPosition = true;
    bool isX = false;
    float startX = 0.f;
    float endX = 0.f;
    bool isY = true;
    float startY = 0.f;
    float endY = 0.f;
    bool isZ = true;
    float startZ = 0.f;
    float endZ = 0.f;
    float duration = 1.f;
    engine::tween::Ease ease = engine::tween::Ease::Linear;
    engine::Ref<engine::GameObject> rect;

    void onEnable() override;

    static void describe(engine::meta::TypeBuilder<TweenManager3D>& t);
};

} // namespace game

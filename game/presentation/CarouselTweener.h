#pragma once
// Shows a set of items one after another: every 2 s of real time the showing item slides out
// to the right marker and hides, while the next jumps to the left marker and slides in to the
// middle, shown as its slide begins. The slides are game-time tweens (they stand still while a
// level is paused); the rhythm goes on.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"

#include <vector>

namespace game {

enum class Position : int { Left = 0, Middle = 1, Right = 2 };

class CarouselTweener : public engine::Component {
  public:
    static constexpr double kShowSeconds = 2.0;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kJumpSeconds = 0.01f;

    std::vector<engine::Ref<engine::GameObject>> carouselObjects;
    engine::Ref<engine::GameObject> leftMostTransform;
    engine::Ref<engine::GameObject> middleTransform;
    engine::Ref<engine::GameObject> rightMostTransform;

    void onEnable() override;
    void SetPosition(Position position, const engine::Ref<engine::GameObject>& item);

    static void describe(engine::meta::TypeBuilder<CarouselTweener>& t);

  private:
    engine::Routine Carousel();
    engine::RoutineHandle carousel_;
};

} // namespace game

#pragma once
// A looping frame-by-frame animation on this object's image (a spinner): one picture after
// another from frame 0 on every enabling. Each picture waits, in real time, 1.15 times the
// last frame's game delta, so at normal speed a picture stays about two frames and at a time
// scale near zero the picture changes every frame.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace game {

class SpriteAnimationManager : public engine::Component {
  public:
    static constexpr double kFrameFactor = 1.15;

    std::vector<std::string> sprites; // sprite names, in playing order
    engine::Ref<engine::ui::Image> targetImage;

    void onEnable() override;

    static void describe(engine::meta::TypeBuilder<SpriteAnimationManager>& t);

  private:
    engine::Routine Animate();
    engine::RoutineHandle animation_;
};

} // namespace game

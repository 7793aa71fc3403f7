#pragma once
// A one-pass path animation: on enabling, this object moves to each marker in turn and then
// turns to its rotation, each step taking `tweenDuration` and waiting `tweenDuration` x i
// before it (i the marker's place), in game time.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace game {

class PathTweener : public engine::Component {
  public:
    float tweenDuration = 1.f;
    std::vector<engine::Ref<engine::GameObject>> pathTransforms;

    void onEnable() override;

    static void describe(engine::meta::TypeBuilder<PathTweener>& t);
};

} // namespace game

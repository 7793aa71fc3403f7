#pragma once
// One chapter of the gameplay scene: its level objects in level order, and whether its levels
// run the periodic free-mode ad breaks.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace game {

class ChapterScript : public engine::Component {
  public:
    bool isFreeMode = false;
    // Each object carries a LevelData.
    std::vector<engine::Ref<engine::GameObject>> levelArray;

    static void describe(engine::meta::TypeBuilder<ChapterScript>& t);
};

} // namespace game

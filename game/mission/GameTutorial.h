#pragma once
// A tutorial level as a chain of instruction panels: the first shows at start; acknowledging
// panel k (ShowInstruction(k), bound to the panel's button) hides it and restores normal
// speed, and 3 s later the next one shows. After the last one the tutorial counts one
// objective done and asks the level controller to check the level.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"

#include <cstdint>
#include <vector>

namespace game {

class GameTutorial : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> Instruction; // panel k is entry k - 1
    engine::Ref<engine::GameObject> MsgPanel;
    bool nextMsg = false;
    std::int32_t x = 0; // the panel that may be acknowledged next, 1-based

    void start() override;

    void ShowInstruction(int count);
    engine::Routine ShowNextMsg(int x);

    static void describe(engine::meta::TypeBuilder<GameTutorial>& t);
};

} // namespace game

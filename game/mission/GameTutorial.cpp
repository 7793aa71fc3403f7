/*
 * This steps through a list of instruction panels, one acknowledgement at a time. x holds the
 * number of the panel that may be acknowledged and nextMsg says whether one is showing;
 * ShowInstruction checks both, hides the panel and starts ShowNextMsg, which opens the next one or
 * finishes the objective.
 */
#include "game/mission/GameTutorial.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {
constexpr double nextPanelDelay = 3.0; // game time
constexpr const char* controllerTag = "GameController";
} // namespace

void GameTutorial::start() {
    engine::setActive(MsgPanel, true);
    if (!Instruction.empty())
        engine::setActive(Instruction.front(), true);
    nextMsg = true;
    // x starts at 0 by default, so this makes panel 1 the one to acknowledge.
    ++x;
}

// Only the panel showing may be acknowledged, and only once.
void GameTutorial::ShowInstruction(int count) {
    // nextMsg is false during the wait between panels, so a press in that gap is dropped.
    if (!nextMsg || x != count)
        return;
    x = count + 1;
    // The wait in ShowNextMsg runs on game time, so it would not elapse if the scale stayed at 0.
    engine::runTime().timeScale = 1.f;
    engine::setActive(MsgPanel, false);
    if (count >= 1 && count <= static_cast<int>(Instruction.size()))
        engine::setActive(Instruction[static_cast<std::size_t>(count - 1)], false);
    nextMsg = false;
    startRoutine(ShowNextMsg(count));
}

engine::Routine GameTutorial::ShowNextMsg(int shown) {
    co_await engine::seconds(nextPanelDelay);
    // Panel numbers start at 1 and entries at 0, so the number just shown is the index of the next
    // panel. With 3 panels, acknowledging 1 opens entry 1, which is panel 2; acknowledging 3
    // equals the size and goes on to the objective.
    if (shown != static_cast<int>(Instruction.size())) {
        engine::setActive(MsgPanel, true);
        if (shown >= 0 && shown < static_cast<int>(Instruction.size()))
            engine::setActive(Instruction[static_cast<std::size_t>(shown)], true);
        nextMsg = true;
        co_return;
    }
    engine::GameObject* holder = world().findWithTag(controllerTag);
    LevelManager* controller = holder ? holder->getComponent<LevelManager>() : nullptr;
    if (!controller)
        co_return;
    // Lowered before the check, so that OnLevelCheck sees the new count.
    --controller->Objectives;
    controller->OnLevelCheck(false);
}

void GameTutorial::describe(engine::meta::TypeBuilder<GameTutorial>& t) {
    using G = GameTutorial;
    t.field("Instruction", &G::Instruction)
        .help("the instruction panels, panel k as entry k - 1")
        .field("MsgPanel", &G::MsgPanel)
        .help("the panel that holds the instructions")
        .field("nextMsg", &G::nextMsg)
        .help("the next panel is waiting to show")
        .field("x", &G::x)
        .help("the panel that may be acknowledged next, from 1")
        .op("ShowInstruction", &G::ShowInstruction)
        .help("a panel's button: acknowledges the panel given; the next shows 3 s later")
        .op("ShowNextMsg", &G::ShowNextMsg)
        .help(
            "routine: 3 s later shows the next panel, or after the last counts the objective done");
}

} // namespace game

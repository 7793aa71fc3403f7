#include "app/scenario/ScreenText.h"

#include "app/GameApp.h"
#include "app/scenario/PressHit.h"
#include "app/scenario/ScriptAst.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/ScreenText.h"

namespace app::scenario {

std::string screenText(GameApp& app) {
    engine::World& world = app.engine().world();
    std::string out;
    if (const engine::Scene* scene = world.activeScene())
        out += "[scene " + std::to_string(scene->buildIndex()) + " " + quoteText(scene->name()) +
               "]\n";
    else
        out += "[no scene loaded]\n";
    // A button under a dialog's backdrop or a loading screen is out of a press's reach: [x].
    const PressReach reach(world);
    return out + engine::ui::renderScreen(
                     world, [&](const engine::ui::Button& b) { return !reach.coverOf(b); });
}

} // namespace app::scenario

#include "app/scenario/ScreenText.h"

#include "app/GameApp.h"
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
    return out + engine::ui::renderScreen(world);
}

} // namespace app::scenario

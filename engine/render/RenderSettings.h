#pragma once
// Scene-wide rendering settings; the game turns the sky through the skybox material's
// "_Rotation". Materials are assets shared by every scene, and a change to one lasts for the
// rest of the run, so the settings belong to the run (the engine's singletons), not to a
// scene: a restart starts from defaults.

#include "engine/EngineFwd.h"
#include "engine/render/Material.h"

namespace engine::render {

class RenderSettings {
  public:
    static void describe(meta::TypeBuilder<RenderSettings>& t);

    // The settings of the running engine.
    static RenderSettings& current();

    Material skybox;
};

} // namespace engine::render

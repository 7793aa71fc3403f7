#pragma once

#include "engine/EngineFwd.h"

namespace engine::render {

// Camera, Renderer, Material, RenderSettings, RenderTexture and the Screen statics.
void registerTypes(meta::Registry& registry);

} // namespace engine::render

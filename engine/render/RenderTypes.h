#pragma once

namespace engine::meta {
class Registry;
}

namespace engine::render {

// Camera, Renderer, Material, RenderSettings, RenderTexture and the Screen statics.
void registerTypes(meta::Registry& registry);

} // namespace engine::render

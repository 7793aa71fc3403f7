/*
 * Enters the render types into the meta registry by name, and adapts the Screen statics to plain
 * functions that the registry can hold.
 */
#include "engine/render/RenderTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

namespace engine::render {

namespace {
// Screen is read at each call, so a registered width or height follows a later SetResolution.
int screenWidth() {
    return Screen::width();
}
int screenHeight() {
    return Screen::height();
}
// As on the device; a headless run has no full-screen mode to switch.
void setResolution(int width, int height, bool /*fullScreen*/) {
    // Screen raises sizes below one, so 0 x 720 is kept as 1 x 720.
    Screen::setResolution(width, height);
}
} // namespace

void registerTypes(meta::Registry& registry) {
    // Screen has no describe() of its own, so its members are listed here; the types below each
    // carry a static describe().
    registry.add<Screen>("Screen", [](meta::TypeBuilder<Screen>& t) {
        t.staticProperty("width", &screenWidth)
            .help("width in pixels")
            .staticProperty("height", &screenHeight)
            .help("height in pixels")
            .staticOp("SetResolution", &setResolution)
            .help("sets the screen's width and height in pixels");
    });
    registry.add<Material>("Material");
    registry.add<RenderTexture>("RenderTexture");
    registry.add<RenderSettings>("RenderSettings");
    registry.add<Camera>("Camera");
    registry.add<Renderer>("Renderer");
}

} // namespace engine::render

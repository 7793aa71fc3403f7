/*
 * Counts the discards and releases of an off-screen picture and notes each in the debug log; no
 * pixels are touched here.
 */
#include "engine/render/RenderTexture.h"

#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::render {

void RenderTexture::describe(meta::TypeBuilder<RenderTexture>& t) {
    t.field("name", &RenderTexture::name)
        .help("the picture's name, as the view knows it")
        .field("width", &RenderTexture::width)
        .help("width in pixels")
        .field("height", &RenderTexture::height)
        .help("height in pixels")
        .property("discardCount", &RenderTexture::discardCount)
        .help("times its contents were discarded")
        .property("releaseCount", &RenderTexture::releaseCount)
        .help("times it was released")
        .op("DiscardContents", &RenderTexture::discardContents)
        .help("drops what was drawn into it")
        .op("Release", &RenderTexture::release)
        .help("frees its pixels (they come back on next use)");
}

void RenderTexture::discardContents() {
    // The count rises before the engine is looked up, so a call made while no engine runs is still
    // counted, just not logged.
    ++discards_;
    if (Engine* e = engine::runOrNull())
        e->log().debug("render: discard contents of " + name);
}

void RenderTexture::release() {
    // Name and size stay as they are, so a picture can be released more than once, and each call
    // counts.
    ++releases_;
    if (Engine* e = engine::runOrNull())
        e->log().debug("render: release " + name);
}

} // namespace engine::render

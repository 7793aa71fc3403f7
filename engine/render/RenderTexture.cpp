/*
 * Counts discard and release requests on a render texture and logs each one; no pixels or memory
 * are touched.
 */
#include "engine/render/RenderTexture.h"

#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::render {

void RenderTexture::describe(meta::TypeBuilder<RenderTexture>& t) {
    t.field("name", &RenderTexture::name)
        .field("width", &RenderTexture::width)
        .field("height", &RenderTexture::height)
        .property("discardCount", &RenderTexture::discardCount)
        .property("releaseCount", &RenderTexture::releaseCount)
        .op("DiscardContents", &RenderTexture::discardContents)
        .op("Release", &RenderTexture::release);
}

void RenderTexture::discardContents() {
    ++discards_;
    // The count is raised before this lookup, so it stays right even when no engine is running and
    // the log line is skipped.
    if (Engine* e = Engine::currentOrNull())
        e->log().debug("render: discard contents of " + name);
}

void RenderTexture::release() {
    ++releases_;
    if (Engine* e = Engine::currentOrNull())
        e->log().debug("render: release " + name);
}

} // namespace engine::render

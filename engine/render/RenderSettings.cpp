/*
 * Registers the render settings as a singleton and fetches them from the running engine's
 * singletons on each call, so callers get the present run's settings, not an earlier run's.
 */
#include "engine/render/RenderSettings.h"

#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::render {

void RenderSettings::describe(meta::TypeBuilder<RenderSettings>& t) {
    t.singleton(&RenderSettings::current)
        .field("skybox", &RenderSettings::skybox)
        .help("the material drawn behind everything");
}

RenderSettings& RenderSettings::current() {
    return engine::runSingletons().get<RenderSettings>();
}

} // namespace engine::render

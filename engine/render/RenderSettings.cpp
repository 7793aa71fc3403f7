/*
 * Registers the skybox as a field of one shared settings object, fetched from the running engine's
 * singletons on each access.
 */
#include "engine/render/RenderSettings.h"

#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::render {

void RenderSettings::describe(meta::TypeBuilder<RenderSettings>& t) {
    t.singleton(&RenderSettings::current).field("skybox", &RenderSettings::skybox);
}

RenderSettings& RenderSettings::current() {
    return Engine::current().singletons().get<RenderSettings>();
}

} // namespace engine::render

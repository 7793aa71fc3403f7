/*
 * Registers a renderer's switch, material name and visibility with the type registry.
 */
#include "engine/render/Renderer.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::render {

void Renderer::describe(meta::TypeBuilder<Renderer>& t) {
    // The switch goes through setEnabled() instead of a plain field, so that a write reaches the
    // world. Visibility has only a getter, as it follows from the component's state.
    t.computed<bool>(
         "enabled", [](Renderer& r) { return r.enabled(); },
         [](Renderer& r, bool v) { r.setEnabled(v); })
        .help("the component's own switch; off, the object is not drawn")
        .field("material", &Renderer::material)
        .help("the material it draws with")
        .property("isVisible", &Renderer::isVisible)
        .help("whether some camera sees it");
}

} // namespace engine::render

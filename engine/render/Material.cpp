/*
 * Exposes a material's name and float property calls to the type registry.
 */
#include "engine/render/Material.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::render {

void Material::describe(meta::TypeBuilder<Material>& t) {
    t.field("name", &Material::name)
        .op("SetFloat", &Material::setFloat)
        .op("GetFloat", &Material::getFloat)
        .op("HasProperty", &Material::hasProperty);
}

float Material::getFloat(const std::string& property) const {
    auto it = floats_.find(property);
    // Looks up without inserting, so reading an unset property leaves hasProperty false.
    return it == floats_.end() ? 0.f : it->second;
}

} // namespace engine::render

/*
 * Registers a material's name and its number operations, and reads a number by its property name.
 */
#include "engine/render/Material.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

namespace engine::render {

void Material::describe(meta::TypeBuilder<Material>& t) {
    t.field("name", &Material::name)
        .help("the material's name, as the view knows it")
        .op("SetFloat", &Material::setFloat)
        .help("sets a named number of the material")
        .op("GetFloat", &Material::getFloat)
        .help("a named number of the material, 0 when unset")
        .op("HasProperty", &Material::hasProperty)
        .help("whether the material has a named number");
}

float Material::getFloat(const std::string& property) const {
    // find() adds no entry, so reading an unset property leaves hasProperty() false. A property
    // set to 0 reads the same as an unset one; hasProperty() tells them apart.
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.f : it->second;
}

} // namespace engine::render

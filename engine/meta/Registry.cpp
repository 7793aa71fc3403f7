/*
 * Keeps one TypeInfo per C++ type and answers lookups by registered name or by type_info. The
 * typeOf() template calls slot() the first time a type is seen, and nameType() makes the type
 * reachable by name. owned_ holds the descriptions while the maps hold plain pointers to them,
 * which survive growth of owned_ because only the unique_ptrs move.
 */
#include "engine/meta/Registry.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"

namespace engine::meta {

Registry::Registry() {
    nameType(const_cast<TypeInfo&>(*typeOf<void>()), "void");
    nameType(const_cast<TypeInfo&>(*typeOf<bool>()), "bool");
    nameType(const_cast<TypeInfo&>(*typeOf<int>()), "int");
    nameType(const_cast<TypeInfo&>(*typeOf<float>()), "float");
    // setName() alone gives a label without entering the name maps, so find("float") succeeds
    // after construction but find("double") returns null.
    const_cast<TypeInfo&>(*typeOf<double>()).setName("double");
    nameType(const_cast<TypeInfo&>(*typeOf<std::string>()), "string");
    nameType(const_cast<TypeInfo&>(*typeOf<Vec2>()), "Vector2");
    nameType(const_cast<TypeInfo&>(*typeOf<Vec3>()), "Vector3");
    nameType(const_cast<TypeInfo&>(*typeOf<Vec4>()), "Vector4");
    nameType(const_cast<TypeInfo&>(*typeOf<Quat>()), "Quaternion");
    nameType(const_cast<TypeInfo&>(*typeOf<Color>()), "Color");
    const_cast<TypeInfo&>(*typeOf<Ref<GameObject>>()).setName("GameObject reference");
    // A text that may be null (GameManager.GameStatus), shown so rather than by its C++ name.
    const_cast<TypeInfo&>(*typeOf<std::optional<std::string>>()).setName("string or null");
    const_cast<TypeInfo&>(*typeOf<Routine>()).setName("Routine");
    const_cast<TypeInfo&>(*typeOf<Event>()).setName("Event");
    const_cast<TypeInfo&>(*typeOf<Prefab>()).setName("Template");
}

TypeInfo& Registry::slot(std::type_index id, const std::string& name, Kind kind) {
    owned_.push_back(std::make_unique<TypeInfo>(name, kind));
    TypeInfo* info = owned_.back().get();
    byId_.emplace(id, info);
    return *info;
}

void Registry::nameType(TypeInfo& info, std::string name) {
    info.setName(name);
    const auto [at, added] = byName_.insert_or_assign(std::move(name), &info);
    // The view must refer to the map's own key, since the parameter dies on return; map nodes do
    // not move, so it stays valid. Registering a used name again points both maps at the newer
    // type.
    byNameHashed_[at->first] = &info;
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byNameHashed_.find(name);
    return it == byNameHashed_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::findByTypeId(const std::type_info& id) const {
    if (auto known = byIdAddress_.find(&id); known != byIdAddress_.end())
        return known->second;
    auto it = byId_.find(std::type_index(id));
    if (it == byId_.end())
        return nullptr; // not kept: a later registration may add it
    // Even this const call may write the cache. If one type has two type_info objects, each gets
    // its own entry after one slower lookup through byId_.
    byIdAddress_.emplace(&id, it->second);
    return it->second;
}

std::vector<std::string> Registry::undefinedTypes() const {
    std::vector<std::string> out;
    for (const auto& t : owned_)
        if (!t->defined())
            out.push_back(t->name());
    return out;
}

std::vector<const TypeInfo*> Registry::namedTypes() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, t] : byName_)
        out.push_back(t);
    return out;
}

} // namespace engine::meta

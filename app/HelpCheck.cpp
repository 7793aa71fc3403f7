#include "app/HelpCheck.h"

#include "engine/meta/Registry.h"

#include <set>

namespace app {

std::vector<std::string> checkHelp(const engine::meta::Registry& registry) {
    std::vector<std::string> missing;
    std::set<const engine::meta::TypeInfo*> seen; // a type known by two names is told once
    for (const engine::meta::TypeInfo* type : registry.namedTypes()) {
        if (!seen.insert(type).second)
            continue;
        // Own members only: inherited ones are reported once, under the base.
        for (const engine::meta::FieldInfo& f : type->ownFields())
            if (f.help.empty())
                missing.push_back(type->name() + "." + f.name + ": no help");
        for (const engine::meta::OpInfo& op : type->ownOps())
            if (op.help.empty())
                missing.push_back(type->name() + "." + op.name + "(): no help");
    }
    return missing;
}

} // namespace app

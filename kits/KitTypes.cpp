#include "kits/KitTypes.h"

#include "engine/meta/Registry.h"

namespace kits {

void registerKitTypes(engine::meta::Registry&) {}

} // namespace kits

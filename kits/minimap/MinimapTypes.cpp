/*
 * Makes the minimap's two component types known to a registry under their names.
 */
#include "kits/minimap/MinimapTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "kits/minimap/Minimap.h"

namespace kits::minimap {

void registerTypes(engine::meta::Registry& r) {
    r.add<Minimap>("Minimap");
    r.add<MinimapMarker>("MinimapMarker");
}

} // namespace kits::minimap

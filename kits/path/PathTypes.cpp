/*
 * Adds the path mover to a type registry under "PathMover".
 */
#include "kits/path/PathTypes.h"

#include "engine/meta/TypeBuilder.h"
#include "kits/path/PathMover.h"

namespace kits::path {

void registerTypes(engine::meta::Registry& r) {
    r.add<PathMover>("PathMover");
}

} // namespace kits::path

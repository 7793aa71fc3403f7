/*
 * Fetches the kit's event hub from the engine's store of run-wide singletons.
 */
#include "kits/shooter/ShooterEvents.h"

#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"

namespace kits::shooter {

ShooterEvents& ShooterEvents::current() {
    return engine::runSingletons().get<ShooterEvents>();
}

} // namespace kits::shooter

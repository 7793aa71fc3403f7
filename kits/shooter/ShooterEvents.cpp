/*
 * Fetches the event hub from the running engine's singletons on every call.
 */
#include "kits/shooter/ShooterEvents.h"

#include "engine/loop/Engine.h"

namespace kits::shooter {

ShooterEvents& ShooterEvents::current() {
    return engine::run().singletons().get<ShooterEvents>();
}

} // namespace kits::shooter

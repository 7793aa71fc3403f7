/*
 * Adds the three touch control components to the given type registry, each under its class name.
 */
#include "kits/touch/TouchTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/touch/TouchControls.h"

namespace kits::touch {

void registerTypes(engine::meta::Registry& r) {
    r.add<TouchButton>("TouchButton");
    r.add<TouchJoystick>("TouchJoystick");
    r.add<TouchPad>("TouchPad");
}

} // namespace kits::touch

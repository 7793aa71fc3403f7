#include "kits/analytics/AnalyticsTypes.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "kits/analytics/Analytics.h"

namespace kits::analytics {

void registerTypes(engine::meta::Registry& r) {
    r.add<Analytics>("Analytics", [](engine::meta::TypeBuilder<Analytics>& t) {
        // Only static operations: mark it plain so scenarios can call them by type name.
        t.info().setKind(engine::meta::Kind::Plain);
        t.staticOp("logDesignEvent", &Analytics::logDesignEvent)
            .help("records the named design event (the start, win, pause and button events)");
    });
}

} // namespace kits::analytics

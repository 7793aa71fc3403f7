/*
 * Both invoke overloads go through run, which calls each scene binding by way of runBinding, then
 * emits to the listeners added from code.
 */
#include "engine/scene/Event.h"

#include "engine/core/Log.h"
#include "engine/meta/TypeInfo.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {
bool runBinding(const EventBinding& b, const meta::Value* passed) {
    Component* target = b.target.get();
    // An unset operation is skipped like a destroyed target, and neither counts as a failure.
    if (!target || !b.op)
        return true;
    // A fixed argument wins over the passed value, which is dropped when the operation takes no
    // parameters.
    std::vector<meta::Value> args;
    if (b.argument)
        args.push_back(*b.argument);
    else if (passed && !b.op->params.empty())
        args.push_back(*passed);
    const meta::CallResult r = b.op->call(target, args);
    if (!r.ok) {
        if (Scheduler* s = target->world().scheduler(); s && s->log())
            s->log()->error("binding " + b.description + ": " + r.error);
        return false;
    }
    return true;
}
} // namespace

bool Event::invoke() const {
    return run(nullptr);
}

bool Event::invoke(const meta::Value& value) const {
    return run(&value);
}

bool Event::run(const meta::Value* passed) const {
    bool ok = true;
    // Copies: a binding may change this event's owner (a panel that hides its own button).
    const std::vector<EventBinding> snapshot = bindings;
    // The call stands left of &&, so one failure does not stop later bindings.
    for (const EventBinding& b : snapshot)
        ok = runBinding(b, passed) && ok;
    listeners_.emit();
    return ok;
}

} // namespace engine

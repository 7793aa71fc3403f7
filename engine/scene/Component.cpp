/*
 * Passes a component's requests on to its world and the world's scheduler, and reaches registered
 * operations by name. The calls that take a name look it up in the component's type info and check
 * the operation's parameters before they start, schedule or call it. A world may have no
 * scheduler: routines and invocations then do nothing and errors go unlogged, while messages are
 * still delivered. The owner must be set before use, as it is dereferenced unchecked.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/meta/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {
// A component without type info has no operations, so a lookup on it ends like one for an unknown
// name.
const meta::OpInfo* findOp(const Component& c, std::string_view name) {
    return c.type() ? c.type()->op(name) : nullptr;
}
void complain(const Component& c, const std::string& text) {
    if (Scheduler* s = c.world().scheduler(); s && s->log())
        s->log()->error(text);
}
std::string describe(const Component& c) {
    return c.gameObject().path() + ":" + (c.type() ? c.type()->name() : std::string("Component"));
}
} // namespace

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}
World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    // The world makes the change, since it drives the onEnable and onDisable hooks; enabled_ is
    // not written here.
    owner_->world().setEnabled(*this, enabled);
}

RoutineHandle Component::startRoutine(Routine routine) {
    Scheduler* s = world().scheduler();
    // Without a scheduler the routine is dropped and the handle is a default one.
    return s ? s->start(*this, std::move(routine)) : RoutineHandle{};
}

bool Component::startRoutine(std::string_view operation) {
    const meta::OpInfo* op = findOp(*this, operation);
    // The result type may be null, so it is tested before its kind is read.
    if (!op || op->result == nullptr || op->result->kind() != meta::Kind::Routine ||
        !op->params.empty()) {
        complain(*this, "startRoutine: " + describe(*this) + " has no routine \"" +
                            std::string(operation) + "\"");
        return false;
    }
    // Only the call's success comes back, not a handle to the routine.
    return op->call(this, {}).ok;
}

void Component::stopRoutine(const RoutineHandle& handle) {
    if (Scheduler* s = world().scheduler())
        s->stop(handle);
}

void Component::stopAllRoutines() {
    if (Scheduler* s = world().scheduler())
        s->stopAll(*this);
}

void Component::invoke(std::string_view operation, float delay) {
    // The rate of -1 stands for a single run; sharing the path gives both calls the same checks
    // and error text.
    invokeRepeating(operation, delay, -1.f);
}

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
    Scheduler* s = world().scheduler();
    const meta::OpInfo* op = findOp(*this, operation);
    // A timed call has no arguments to give, so an operation with parameters is refused like an
    // unknown one.
    if (!op || !op->params.empty()) {
        complain(*this, "invoke: " + describe(*this) + " has no operation \"" +
                            std::string(operation) + "\" without arguments");
        return;
    }
    if (s)
        s->invoke(*this, *op, delay, rate);
}

void Component::cancelInvoke(std::string_view operation) {
    Scheduler* s = world().scheduler();
    // An unknown name must stop here: a null operation is how the overload without arguments asks
    // the scheduler to cancel everything for this component.
    if (const meta::OpInfo* op = findOp(*this, operation); s && op)
        s->cancelInvoke(*this, op);
}

void Component::cancelInvoke() {
    if (Scheduler* s = world().scheduler())
        s->cancelInvoke(*this, nullptr);
}

bool Component::isInvoking(std::string_view operation) const {
    Scheduler* s = world().scheduler();
    const meta::OpInfo* op = findOp(*this, operation);
    return s && op && s->isInvoking(*this, *op);
}

bool Component::sendMessage(std::string_view operation, bool requireReceiver) {
    return deliverMessage(operation, {}, requireReceiver);
}

bool Component::sendMessage(std::string_view operation, const meta::Value& argument,
                            bool requireReceiver) {
    // The span points at the caller's value without copying it, which holds because delivery ends
    // before this returns.
    return deliverMessage(operation, std::span<const meta::Value>(&argument, 1), requireReceiver);
}

// Receivers are the components whose operation of that name takes as many arguments as sent.
bool Component::deliverMessage(std::string_view operation, std::span<const meta::Value> args,
                               bool requireReceiver) {
    bool received = false;
    // Targets are collected as Refs first, because an operation may add or destroy components
    // while the message goes round. One destroyed on the way reads null below and is skipped; one
    // added on the way is not called.
    std::vector<Ref<Component>> targets;
    for (const auto& c : owner_->components())
        targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c)
            continue;
        const meta::OpInfo* op = findOp(*c, operation);
        if (!op || op->params.size() != args.size())
            continue;
        // Set before the call, so an operation that fails still counts as a receiver: its error is
        // logged, the remaining targets are still called and true is returned.
        received = true;
        const meta::CallResult r = op->call(c, args);
        if (!r.ok)
            complain(*c, "sendMessage " + std::string(operation) + ": " + r.error);
    }
    if (!received && requireReceiver)
        complain(*this, "SendMessage " + std::string(operation) + " has no receiver! (" +
                            owner_->path() + ")");
    return received;
}

} // namespace engine

#include "engine/sched/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/meta/TypeInfo.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
// Clocks are sums of frame deltas; allow for their rounding when comparing with a deadline.
constexpr double kClockSlack = 1e-9;
} // namespace

// ------------------------------------------------------------------------------- routines

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // The game raises nothing; an exception escaping a routine is a programming error.
    std::terminate();
}

void WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->scheduler->setWait(*s, kind, seconds);
}

void UntilAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->scheduler->setWait(*s, WaitKind::Until, 0.0);
    s->predicate = std::move(predicate);
}

void LoadAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->scheduler->setWait(*s, WaitKind::SceneLoad, 0.0);
    s->load = std::move(load);
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::setWait(RoutineState& s, WaitKind kind, double secs) {
    s.wait = kind;
    s.waitFrame = time_.frameCount;
    s.predicate = nullptr;
    s.load.reset();
    if (kind == WaitKind::GameTime) s.deadline = time_.time + secs;
    else if (kind == WaitKind::RealTime) s.deadline = time_.realtime + secs;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        if (log_) log_->warning("routine not started: object \"" + owner.gameObject().name() + "\" is inactive");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    RoutineState& s = *state;
    s.scheduler = this;
    s.owner = Ref<Component>(owner);
    s.ownerEpoch = owner.epoch();
    s.id = nextRoutineId_++;
    Routine::Handle h = routine.release();
    h.promise().state = &s;
    s.root = h;
    s.leaf = h;
    routines_.push_back(std::move(state));
    const RoutineHandle handle(s.id);
    resume(s);
    if (s.finished || !alive(s)) destroy(s);
    return handle;
}

void Scheduler::resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.leaf.resume();
}

bool Scheduler::alive(const RoutineState& s) const {
    if (s.stopped || !s.root) return false;
    const Component* c = s.owner.get();
    return c && c->epoch() == s.ownerEpoch;
}

bool Scheduler::ready(const RoutineState& s) const {
    if (s.waitFrame >= time_.frameCount && s.wait != WaitKind::SceneLoad) return false;
    switch (s.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return time_.time + kClockSlack >= s.deadline;
    case WaitKind::RealTime: return time_.realtime + kClockSlack >= s.deadline;
    case WaitKind::Until: return !s.predicate || s.predicate();
    case WaitKind::SceneLoad: return !s.load || s.load->done;
    }
    return true;
}

void Scheduler::destroy(RoutineState& s) {
    if (!s.root) return;
    std::coroutine_handle<> h = s.root;
    s.root = {};
    s.leaf = {};
    s.predicate = nullptr;
    s.load.reset();
    h.destroy(); // frees awaited child routines with it: they are locals of this frame
}

void Scheduler::resumeRoutines() {
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (!s->root) continue;
        if (!alive(*s)) {
            destroy(*s);
            continue;
        }
        if (!ready(*s)) continue;
        resume(*s);
        if (s->finished || !alive(*s)) destroy(*s);
    }
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& s) { return !s->root; });
}

void Scheduler::stop(RoutineHandle handle) {
    for (auto& s : routines_)
        if (s->id == handle.id()) s->stopped = true;
}

void Scheduler::stopAll(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner.get() == &owner) s->stopped = true;
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    for (const auto& s : routines_)
        if (s->id == handle.id()) return alive(*s);
    return false;
}

void Scheduler::clear() {
    for (auto& s : routines_) destroy(*s);
    routines_.clear();
    invokes_ = {};
    counters_.clear();
    counterKeys_.clear();
    freeCounters_.clear();
    counterIndex_.clear();
}

// ---------------------------------------------------------------------------- invocations

std::uint32_t Scheduler::counterFor(const Component& owner, const meta::OpInfo* op, bool create) {
    const InvokeKey key{owner.slotIndex(), owner.generation(), op};
    if (auto it = counterIndex_.find(key); it != counterIndex_.end()) return it->second;
    if (!create) return UINT32_MAX;
    std::uint32_t index = 0;
    if (!freeCounters_.empty()) {
        index = freeCounters_.back();
        freeCounters_.pop_back();
        counterKeys_[index] = key;
    } else {
        index = static_cast<std::uint32_t>(counters_.size());
        counters_.push_back({});
        counterKeys_.push_back(key);
    }
    counterIndex_.emplace(key, index);
    return index;
}

void Scheduler::releaseCounter(std::uint32_t index) {
    // The cancel epoch carries on, so stale entries never match the counter's next user.
    counterIndex_.erase(counterKeys_[index]);
    freeCounters_.push_back(index);
}

void Scheduler::invoke(Component& owner, const meta::OpInfo& op, double delay, double rate) {
    if (!owner.gameObject().activeInHierarchy()) return;
    const std::uint32_t c = counterFor(owner, &op, true);
    ++counters_[c].pending;
    invokes_.push({time_.time + std::max(0.0, delay), nextSequence_++, rate, time_.frameCount,
                   Ref<Component>(owner), owner.epoch(), c, counters_[c].cancelEpoch, &op});
}

void Scheduler::cancelInvoke(const Component& owner, const meta::OpInfo* op) {
    auto cancel = [&](std::uint32_t index) {
        ++counters_[index].cancelEpoch;
        counters_[index].pending = 0;
        releaseCounter(index);
    };
    if (op) {
        const std::uint32_t index = counterFor(owner, op, false);
        if (index != UINT32_MAX) cancel(index);
        return;
    }
    std::vector<std::uint32_t> matches;
    for (const auto& [key, index] : counterIndex_)
        if (key.slot == owner.slotIndex() && key.generation == owner.generation()) matches.push_back(index);
    for (std::uint32_t index : matches) cancel(index);
}

bool Scheduler::isInvoking(const Component& owner, const meta::OpInfo& op) const {
    const InvokeKey key{owner.slotIndex(), owner.generation(), &op};
    auto it = counterIndex_.find(key);
    return it != counterIndex_.end() && counters_[it->second].pending > 0;
}

void Scheduler::fireInvocations() {
    std::vector<Invocation> notYet;
    while (!invokes_.empty() && invokes_.top().due <= time_.time + kClockSlack) {
        Invocation inv = invokes_.top();
        invokes_.pop();
        if (inv.cancelEpoch != counters_[inv.counter].cancelEpoch) continue; // cancelled
        Component* owner = inv.owner.get();
        const bool ownerLive = owner && owner->epoch() == inv.ownerEpoch;
        if (ownerLive && inv.frame >= time_.frameCount) {
            notYet.push_back(inv);
            continue;
        }
        const bool repeat = ownerLive && inv.rate > 0.0;
        if (!repeat && --counters_[inv.counter].pending == 0) releaseCounter(inv.counter);
        if (!ownerLive) continue;
        const meta::CallResult result = inv.op->call(static_cast<Component*>(owner), {});
        if (!result.ok && log_) log_->error("invoke " + inv.op->name + ": " + result.error);
        if (!repeat) continue;
        // A period shorter than a frame still keeps its rate: it comes round again this pass.
        const bool stillWanted = inv.cancelEpoch == counters_[inv.counter].cancelEpoch &&
                                 inv.owner.get() && inv.owner->epoch() == inv.ownerEpoch;
        if (stillWanted) {
            inv.due += inv.rate;
            invokes_.push(inv);
        } else if (inv.cancelEpoch == counters_[inv.counter].cancelEpoch &&
                   --counters_[inv.counter].pending == 0) {
            releaseCounter(inv.counter);
        }
    }
    for (const Invocation& inv : notYet) invokes_.push(inv);
}

} // namespace engine

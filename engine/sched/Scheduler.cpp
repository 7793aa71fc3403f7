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

// The awaiter outlives the wait (it sits in the suspended frame), so the state points at
// what it holds.
void UntilAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = WaitKind::Until;
    s->waitFrame = s->clocks->frameCount;
    s->predicate = &predicate;
}

void LoadAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = WaitKind::SceneLoad;
    s->waitFrame = s->clocks->frameCount;
    s->load = load.get();
}

Scheduler::~Scheduler() { clear(); }

void Scheduler::setWait(RoutineState& s, WaitKind kind, double secs) {
    s.wait = kind;
    s.waitFrame = time_.frameCount;
    if (kind == WaitKind::GameTime) s.deadline = time_.time + secs;
    else if (kind == WaitKind::RealTime) s.deadline = time_.realtime + secs;
}

inline void Scheduler::resume(RoutineState& s) {
    s.wait = WaitKind::None;
    s.leaf.resume();
}

namespace {
// The lines of a root frame a resume touches: the frame's header just before the promise,
// the state's hot fields, and the suspend point and locals after the promise.
inline void prefetchFrame(const RoutineState* s) {
    const char* at = reinterpret_cast<const char*>(s);
    __builtin_prefetch(at - 32);
    __builtin_prefetch(at);
    __builtin_prefetch(at + sizeof(RoutineState));
}
} // namespace

inline bool Scheduler::alive(const RoutineState& s) const {
    if (s.stopped) return false;
    const Component* c = s.owner.get();
    return c && c->epoch() == s.ownerEpoch;
}

inline bool Scheduler::ready(const RoutineState& s) const {
    if (s.wait == WaitKind::NextFrame) return s.waitFrame < time_.frameCount;
    if (s.waitFrame >= time_.frameCount && s.wait != WaitKind::SceneLoad) return false;
    switch (s.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return time_.time + kClockSlack >= s.deadline;
    case WaitKind::RealTime: return time_.realtime + kClockSlack >= s.deadline;
    case WaitKind::Until: return !s.predicate || !*s.predicate || (*s.predicate)();
    case WaitKind::SceneLoad: return !s.load || s.load->done;
    }
    return true;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        if (log_)
            log_->warning("routine not started: object \"" + owner.gameObject().name() +
                          "\" is inactive");
        return {};
    }
    Routine::Handle h = routine.release();
    RoutineState& s = h.promise().own;
    s.clocks = &time_;
    s.owner = Ref<Component>(owner);
    s.ownerEpoch = owner.epoch();
    s.id = nextRoutineId_++;
    h.promise().state = &s;
    s.root = h;
    s.leaf = h;
    const std::size_t index = routines_.size();
    routines_.push_back(&s);
    const RoutineHandle handle(s.id);
    resume(s);
    if (s.finished || !alive(s)) destroyAt(index);
    return handle;
}

void Scheduler::destroyAt(std::size_t index) {
    RoutineState* s = routines_[index];
    if (!s) return;
    routines_[index] = nullptr;
    // Frees the state with the root frame, and awaited child routines: they are its locals.
    s->root.destroy();
    ++ended_;
}

void Scheduler::resumeRoutines() {
    // Owners are checked only when something ended since the last pass: in the common frame
    // no object was deactivated or destroyed, and every owner is as alive as it was.
    const ObjectTable* table = ObjectTable::current();
    const std::uint64_t endingsAtStart = table ? table->endings() : 0;
    bool check = !table || endingsAtStart != seenEndings_;
    const std::int64_t frame = time_.frameCount;
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The walk is bound by fetching each routine's frame (its state lives there): ask
        // for the frames a few routines ahead.
        if (i + 8 < n && routines_[i + 8]) prefetchFrame(routines_[i + 8]);
        RoutineState* s = routines_[i];
        if (!s) continue;
        if (s->stopped || (check && !alive(*s))) {
            destroyAt(i);
            continue;
        }
        const bool go = s->wait == WaitKind::NextFrame ? s->waitFrame < frame : ready(*s);
        if (!go) continue;
        resume(*s);
        if (!check && table->endings() != endingsAtStart) check = true; // it ended something
        if (s->finished || s->stopped || (check && !alive(*s))) destroyAt(i);
    }
    // Endings during this pass were not checked against the routines before them.
    seenEndings_ = endingsAtStart;
    if (ended_ == 0) return; // the common frame: nothing ended, nothing to compact
    std::erase(routines_, nullptr);
    ended_ = 0;
}

void Scheduler::stop(RoutineHandle handle) {
    for (RoutineState* s : routines_)
        if (s && s->id == handle.id()) s->stopped = true;
}

void Scheduler::stopAll(const Component& owner) {
    for (RoutineState* s : routines_)
        if (s && s->owner.get() == &owner) s->stopped = true;
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    for (const RoutineState* s : routines_)
        if (s && s->id == handle.id()) return alive(*s);
    return false;
}

void Scheduler::clear() {
    for (std::size_t i = 0; i < routines_.size(); ++i) destroyAt(i);
    routines_.clear();
    ended_ = 0;
    invokes_.clear();
    counters_.clear();
    freeCounters_.clear();
    slotCounters_.clear();
}

// ---------------------------------------------------------------------------- invocations

std::uint32_t Scheduler::counterFor(const Component& owner, const meta::OpInfo* op, bool create) {
    const std::uint32_t slot = owner.slotIndex();
    if (slot < slotCounters_.size())
        for (std::uint32_t i = slotCounters_[slot]; i != kNone; i = counters_[i].next)
            if (counters_[i].op == op && counters_[i].generation == owner.generation()) return i;
    if (!create) return kNone;
    std::uint32_t index = 0;
    if (!freeCounters_.empty()) {
        index = freeCounters_.back();
        freeCounters_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(counters_.size());
        counters_.emplace_back();
    }
    if (slot >= slotCounters_.size()) slotCounters_.resize(slot + 1, kNone);
    InvokeCounter& c = counters_[index];
    c.op = op;
    c.slot = slot;
    c.generation = owner.generation();
    c.pending = 0;
    c.next = slotCounters_[slot];
    slotCounters_[slot] = index;
    return index;
}

void Scheduler::releaseCounter(std::uint32_t index) {
    // The cancel epoch carries on, so stale entries never match the counter's next user.
    InvokeCounter& c = counters_[index];
    std::uint32_t* link = &slotCounters_[c.slot];
    while (*link != index) link = &counters_[*link].next;
    *link = c.next;
    c.op = nullptr;
    c.next = kNone;
    freeCounters_.push_back(index);
}

void Scheduler::queue(const Invocation& inv) {
    invokes_.push_back(inv);
    std::push_heap(invokes_.begin(), invokes_.end(), Later{});
}

void Scheduler::invoke(Component& owner, const meta::OpInfo& op, double delay, double rate) {
    if (!owner.gameObject().activeInHierarchy()) return;
    const std::uint32_t c = counterFor(owner, &op, true);
    InvokeCounter& counter = counters_[c];
    if (counter.ownerEpoch != owner.epoch()) {
        // Entries from before a deactivation are dead: they no longer count as pending.
        ++counter.cancelEpoch;
        counter.pending = 0;
        counter.ownerEpoch = owner.epoch();
    }
    ++counter.pending;
    queue({time_.time + std::max(0.0, delay), nextSequence_++, c, counter.cancelEpoch,
           owner.epoch(), static_cast<std::uint32_t>(time_.frameCount), static_cast<float>(rate)});
}

void Scheduler::cancelInvoke(const Component& owner, const meta::OpInfo* op) {
    auto cancel = [&](std::uint32_t index) {
        ++counters_[index].cancelEpoch;
        counters_[index].pending = 0;
        releaseCounter(index);
    };
    if (op) {
        const std::uint32_t index = counterFor(owner, op, false);
        if (index != kNone) cancel(index);
        return;
    }
    const std::uint32_t slot = owner.slotIndex();
    if (slot >= slotCounters_.size()) return;
    std::vector<std::uint32_t> matches;
    for (std::uint32_t i = slotCounters_[slot]; i != kNone; i = counters_[i].next)
        if (counters_[i].generation == owner.generation()) matches.push_back(i);
    for (std::uint32_t index : matches) cancel(index);
}

bool Scheduler::isInvoking(const Component& owner, const meta::OpInfo& op) const {
    const std::uint32_t slot = owner.slotIndex();
    if (slot >= slotCounters_.size()) return false;
    for (std::uint32_t i = slotCounters_[slot]; i != kNone; i = counters_[i].next) {
        const InvokeCounter& c = counters_[i];
        if (c.op == &op && c.generation == owner.generation())
            return c.pending > 0 && c.ownerEpoch == owner.epoch();
    }
    return false;
}

void Scheduler::fireInvocations() {
    const ObjectTable* table = ObjectTable::current();
    const auto frame = static_cast<std::uint32_t>(time_.frameCount);
    std::vector<Invocation> notYet;
    while (!invokes_.empty() && invokes_.front().due <= time_.time + kClockSlack) {
        Invocation inv = invokes_.front();
        std::pop_heap(invokes_.begin(), invokes_.end(), Later{});
        invokes_.pop_back();
        // The next one's counter is a random access: fetch it while this one runs.
        if (!invokes_.empty()) __builtin_prefetch(&counters_[invokes_.front().counter]);
        InvokeCounter* counter = &counters_[inv.counter];
        if (inv.cancelEpoch != counter->cancelEpoch) continue; // cancelled
        Object* found = table ? table->resolve(counter->slot, counter->generation) : nullptr;
        auto* owner = static_cast<Component*>(found);
        const bool ownerLive = owner && owner->epoch() == inv.ownerEpoch;
        if (ownerLive && inv.frame == frame) {
            notYet.push_back(inv);
            continue;
        }
        const bool repeat = ownerLive && inv.rate > 0.f;
        const meta::OpInfo* op = counter->op;
        if (!repeat && --counter->pending == 0) releaseCounter(inv.counter);
        if (!ownerLive) continue;
        const meta::CallResult result = op->call(owner, {});
        if (!result.ok && log_) log_->error("invoke " + op->name + ": " + result.error);
        if (!repeat) continue;
        // A period shorter than a frame still keeps its rate: it comes round again this pass.
        counter = &counters_[inv.counter];
        if (inv.cancelEpoch != counter->cancelEpoch) continue; // cancelled by the call
        const bool stillLive = table->resolve(counter->slot, counter->generation) == found &&
                               owner->epoch() == inv.ownerEpoch;
        if (stillLive) {
            inv.due += inv.rate;
            queue(inv);
        } else if (--counter->pending == 0) {
            releaseCounter(inv.counter);
        }
    }
    for (const Invocation& inv : notYet) queue(inv);
}

} // namespace engine

#include "engine/sched/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/meta/TypeInfo.h"
#include "engine/scene/GameObject.h"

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
        if (handle_)
            handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_)
        handle_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
    // The game raises nothing; an exception escaping a routine is a programming error.
    std::terminate();
}

// The awaiter outlives the wait (it sits in the suspended frame), so the state points at
// what it holds.
void UntilAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineState& s = h.promise().state.rootState();
    s.wait = WaitKind::Until;
    s.on = &predicate;
}

void LoadAwaiter::await_suspend(Routine::Handle h) const noexcept {
    RoutineState& s = h.promise().state.rootState();
    s.wait = WaitKind::SceneLoad;
    s.on = load.get();
}

namespace {
// Queues are filed in start order but for routines started during a pass: merge the few
// sorted runs rather than sort the whole list.
template <class T, class Id> void restoreIdOrder(std::vector<T>& v, Id id) {
    const auto less = [&](const T& a, const T& b) { return id(a) < id(b); };
    std::vector<std::size_t> runs{0};
    for (std::size_t i = 1; i < v.size(); ++i)
        if (id(v[i]) < id(v[i - 1]))
            runs.push_back(i);
    if (runs.size() > 8) {
        std::sort(v.begin(), v.end(), less);
        return;
    }
    runs.push_back(v.size());
    for (std::size_t r = 2; r < runs.size(); ++r)
        std::inplace_merge(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(runs[r - 1]),
                           v.begin() + static_cast<std::ptrdiff_t>(runs[r]), less);
}

// A free row of `rows` if there is one, else a new one.
template <class T> std::uint32_t takeRow(std::vector<T>& rows, std::vector<std::uint32_t>& free) {
    if (free.empty()) {
        rows.emplace_back();
        return static_cast<std::uint32_t>(rows.size() - 1);
    }
    const std::uint32_t row = free.back();
    free.pop_back();
    return row;
}

std::uint64_t idOf(const auto& w) {
    return w.id;
}

// How many turns ahead a routine's frame and owner are fetched. With 100,000 routines a pass
// works out of memory, and 16 turns hide its latency better than 8 (measured; no change at
// 10,000).
constexpr std::size_t kFetchAhead = 16;

// The root frame's lines a resume touches: the header with the state (the promise follows the
// two words of the header), then the suspend point and locals of a frame over one line.
inline void prefetchFrame(const RoutineState* state) {
    const char* frame = reinterpret_cast<const char*>(state) - 2 * sizeof(void*);
    __builtin_prefetch(frame);
    __builtin_prefetch(frame + 64);
}
} // namespace

Scheduler::~Scheduler() {
    clear();
}

inline bool Scheduler::alive(const Entry& e) const {
    if (e.stopped)
        return false;
    const ObjectTable* table = ObjectTable::current();
    return table && table->resolve(e.ownerSlot, e.ownerGeneration) == e.owner &&
           e.owner->epoch() == e.ownerEpoch;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
    if (!routine.valid())
        return {};
    if (!owner.gameObject().activeInHierarchy()) {
        if (log_)
            log_->warning("routine not started: object \"" + owner.gameObject().name() +
                          "\" is inactive");
        return {};
    }
    const std::uint32_t slot = takeRow(entries_, freeEntries_);
    Routine::Handle h = routine.release();
    RoutineState& s = h.promise().state;
    s.leaf = h.address();
    const std::uint64_t id = nextRoutineId_++;
    entries_[slot] =
        Entry{h, &owner, id, owner.slotIndex(), owner.generation(), owner.epoch(), false};
    ++liveRoutines_;
    h.resume();
    const Entry& after = entries_[slot];
    if (after.id != id)
        return RoutineHandle(id, slot);
    if (!alive(after)) {
        destroy(slot, false);
        return RoutineHandle(id, slot);
    }
    file({&s, &owner, id, slot, frameStamp()});
    return RoutineHandle(id, slot);
}

void Scheduler::file(const Waiter& w) {
    switch (w.state->wait) {
    case WaitKind::NextFrame: // or a foreign awaitable: looked at again next frame
        if (!incoming_.empty() && incoming_.back().id > w.id)
            incomingUnsorted_ = true;
        incoming_.push_back(w);
        return;
    case WaitKind::GameTime:
        gameTimers_.push_back({time_.time + w.state->seconds, w});
        std::push_heap(gameTimers_.begin(), gameTimers_.end(), SoonerLast{});
        return;
    case WaitKind::RealTime:
        realTimers_.push_back({time_.realtime + w.state->seconds, w});
        std::push_heap(realTimers_.begin(), realTimers_.end(), SoonerLast{});
        return;
    case WaitKind::Until:
    case WaitKind::SceneLoad:
        if (!polled_.empty() && polled_.back().id > w.id)
            polledUnsorted_ = true;
        polled_.push_back(w);
        return;
    case WaitKind::Finished:
        destroy(w.slot, false);
        return;
    }
}

void Scheduler::destroy(std::uint32_t slot, bool mayBeFiled) {
    Entry& e = entries_[slot];
    if (!e.root)
        return;
    Routine::Handle root = e.root; // not const: some libraries' destroy() is not
    e = Entry{};
    freeEntries_.push_back(slot);
    --liveRoutines_;
    staleFiled_ = staleFiled_ || mayBeFiled;
    // Frees the state with the root frame, and awaited child routines: they are its locals.
    root.destroy();
}

void Scheduler::sweep() {
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
        if (entries_[slot].root && !alive(entries_[slot]))
            destroy(slot, true);
}

void Scheduler::compactQueues() {
    staleFiled_ = false;
    const auto stale = [this](const Waiter& w) { return entries_[w.slot].id != w.id; };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < nextFrame_.size(); ++i) {
        if (entries_[nextFrameIds_[i].slot].id != nextFrameIds_[i].id)
            continue;
        keepListed(i, kept);
        ++kept;
    }
    nextFrame_.resize(kept);
    nextFrameIds_.resize(kept);
    std::erase_if(incoming_, stale);
    std::erase_if(polled_, stale);
    for (std::vector<Timer>* heap : {&gameTimers_, &realTimers_}) {
        std::erase_if(*heap, [&](const Timer& t) { return stale(t.who); });
        std::make_heap(heap->begin(), heap->end(), SoonerLast{});
    }
}

void Scheduler::popDueTimers(std::vector<Timer>& heap, double now) {
    const std::uint32_t frame = frameStamp();
    while (!heap.empty() && heap.front().deadline <= now + kClockSlack) {
        std::pop_heap(heap.begin(), heap.end(), SoonerLast{});
        const Timer t = heap.back();
        heap.pop_back();
        if (t.who.frame == frame)
            held_.push_back(t); // a zero wait made this frame
        else
            timed_.push_back(t.who);
    }
    for (const Timer& t : held_) {
        heap.push_back(t);
        std::push_heap(heap.begin(), heap.end(), SoonerLast{});
    }
    held_.clear();
}

void Scheduler::mergeIntoList(const std::vector<Waiter>& arrived) {
    mergedList_.clear();
    mergedIds_.clear();
    std::size_t i = 0;
    const std::size_t n = nextFrame_.size();
    for (const Waiter& w : arrived) {
        for (; i < n && nextFrameIds_[i].id < w.id; ++i) {
            mergedList_.push_back(nextFrame_[i]);
            mergedIds_.push_back(nextFrameIds_[i]);
        }
        mergedList_.push_back({w.state, w.owner});
        mergedIds_.push_back({w.id, w.slot});
    }
    mergedList_.insert(mergedList_.end(), nextFrame_.begin() + static_cast<std::ptrdiff_t>(i),
                       nextFrame_.end());
    mergedIds_.insert(mergedIds_.end(), nextFrameIds_.begin() + static_cast<std::ptrdiff_t>(i),
                      nextFrameIds_.end());
    std::swap(nextFrame_, mergedList_);
    std::swap(nextFrameIds_, mergedIds_);
}

void Scheduler::collectDue() {
    const auto less = [](const Waiter& a, const Waiter& b) { return a.id < b.id; };
    // Next-frame waits made since the last pass join the list, in start order; those made in
    // this frame (a routine started in step 3 or 5) wait for the next.
    if (!incoming_.empty()) {
        if (incomingUnsorted_)
            restoreIdOrder(incoming_, idOf<Waiter>);
        incomingUnsorted_ = false;
        const std::uint32_t frame = frameStamp();
        scratch_.clear();
        std::size_t kept = 0;
        for (const Waiter& w : incoming_) {
            if (w.frame == frame)
                incoming_[kept++] = w;
            else
                scratch_.push_back(w);
        }
        incoming_.resize(kept);
        if (!scratch_.empty())
            mergeIntoList(scratch_);
    }
    timed_.clear();
    popDueTimers(gameTimers_, time_.time);
    popDueTimers(realTimers_, time_.realtime);
    std::sort(timed_.begin(), timed_.end(), less);
}

inline bool Scheduler::pollReady(const Waiter& w) const {
    const RoutineState& s = *w.state;
    if (s.wait == WaitKind::Until) {
        const auto* predicate = static_cast<const std::function<bool()>*>(s.on);
        return w.frame != frameStamp() && (!*predicate || (*predicate)());
    }
    // A scene-load wait ends once the load is done, in this frame too.
    const auto* load = static_cast<const SceneLoadState*>(s.on);
    return !load || load->done;
}

inline bool Scheduler::survived(const Waiter& w) {
    // It may have started others (the table may have moved) or ended itself.
    const Entry& after = entries_[w.slot];
    if (after.id != w.id)
        return false;
    if (!alive(after)) {
        destroy(w.slot, false);
        return false;
    }
    return true;
}

// Resumes one due routine; false if it ended or made a wait other than the next frame.
inline bool Scheduler::resume(const Waiter& w, Pass& pass) {
    if (pass.check) {
        const Entry& e = entries_[w.slot];
        if (e.id != w.id)
            return false; // ended since it waited
        if (!alive(e)) {
            destroy(w.slot, false);
            return false;
        }
    }
    // In the common pass every filed routine is alive (the pass began with a sweep if anything
    // had ended), so it resumes without a look at its row. A routine's wait is the next frame
    // unless the one it makes now says otherwise.
    w.state->wait = WaitKind::NextFrame;
    w.state->resumeLeaf();
    if (pass.check || somethingEnded(pass)) {
        pass.check = true;
        if (!survived(w))
            return false;
    }
    return w.state->wait == WaitKind::NextFrame;
}

std::size_t Scheduler::resumeSteady(const Pass& pass) {
    // Nothing else moves the list during a pass: routines started or refiled now go to
    // incoming_ or the other queues. Per routine: its resume, one look at whether anything
    // ended (a stop counts as an ending on the table), and one at the wait it made.
    const Listed* const begin = nextFrame_.data();
    const Listed* const end = begin + nextFrame_.size();
    const ObjectTable& table = *pass.table;
    const std::uint64_t endingsAtStart = pass.endingsAtStart;
    const auto steady = [&](const Listed& listed) {
        RoutineState* const s = listed.state;
        s->resumeLeaf();
        return table.endings() == endingsAtStart && s->wait == WaitKind::NextFrame;
    };
    const Listed* at = begin;
    constexpr auto kAhead = static_cast<std::ptrdiff_t>(kFetchAhead);
    const Listed* const lastAhead = end - begin > kAhead ? end - kAhead : begin;
    // Bound by fetching each routine's frame and the owner its body works on: ask for both
    // ahead of their turn.
    for (; at < lastAhead; ++at) {
        prefetchFrame(at[kAhead].state);
        __builtin_prefetch(at[kAhead].owner);
        if (!steady(*at)) [[unlikely]]
            return static_cast<std::size_t>(at - begin);
    }
    for (; at != end; ++at)
        if (!steady(*at)) [[unlikely]]
            return static_cast<std::size_t>(at - begin);
    return nextFrame_.size();
}

void Scheduler::settleListed(std::size_t i, std::size_t& kept, Pass& pass) {
    const Waiter w = listedAt(i, pass.frame);
    if (somethingEnded(pass)) {
        pass.check = true;
        if (!survived(w))
            return;
    }
    if (w.state->wait == WaitKind::NextFrame) {
        keepListed(i, kept);
        ++kept;
    } else {
        file(w);
    }
}

// A routine of the next-frame list that waits for the next frame again keeps its place, so the
// common resume writes nothing but its own frame.
inline void Scheduler::resumeListed(std::size_t i, std::size_t& kept, Pass& pass) {
    const Waiter w = listedAt(i, pass.frame);
    if (resume(w, pass)) {
        keepListed(i, kept);
        ++kept;
    } else if (entries_[w.slot].id == w.id) {
        file(w);
    }
}

void Scheduler::resumeFiled(const Waiter& w, Pass& pass) {
    if (pass.check && entries_[w.slot].id != w.id)
        return; // ended since it waited
    if (resume(w, pass) || entries_[w.slot].id == w.id)
        file({w.state, w.owner, w.id, w.slot, pass.frame});
}

void Scheduler::pollOne(const Waiter& w, Pass& pass) {
    if (pass.check && entries_[w.slot].id != w.id)
        return; // ended since it waited
    if (pollReady(w))
        resumeFiled(w, pass);
    else
        polled_.push_back(w);
}

void Scheduler::resumeRoutines() {
    // Owners are checked only when something ended since the last pass: in the common frame
    // no object was deactivated or destroyed, and every owner is as alive as it was.
    Pass pass;
    pass.table = ObjectTable::current();
    pass.endingsAtStart = pass.table ? pass.table->endings() : 0;
    pass.frame = frameStamp();
    if (!pass.table || pass.endingsAtStart != seenEndings_ || sweepPending_)
        sweep();
    sweepPending_ = false;
    if (staleFiled_)
        compactQueues();
    pass.check = !pass.table;

    collectDue();
    if (polledUnsorted_)
        restoreIdOrder(polled_, idOf<Waiter>);
    polledUnsorted_ = false;
    polling_.clear();
    std::swap(polling_, polled_);

    inPass_ = true;
    const std::size_t n = nextFrame_.size();
    std::size_t i = 0, kept = 0, t = 0, j = 0;
    const auto ahead = [this, n](std::size_t at) {
        // The pass is bound by fetching each routine's frame and the owner its body works on:
        // ask for both ahead of their turn.
        if (at + kFetchAhead < n) {
            prefetchFrame(nextFrame_[at + kFetchAhead].state);
            __builtin_prefetch(nextFrame_[at + kFetchAhead].owner);
        }
    };
    if (timed_.empty() && polling_.empty() && !pass.check) {
        // The common pass: the next-frame list alone.
        i = kept = resumeSteady(pass);
        if (i < n)
            settleListed(i++, kept, pass);
    }
    // In start order, the three merged: each predicate is asked at its turn, since the
    // routines before it may have made it true.
    constexpr std::uint64_t kNoId = ~std::uint64_t{0};
    for (;;) {
        const std::uint64_t a = i < n ? nextFrameIds_[i].id : kNoId;
        const std::uint64_t b = t < timed_.size() ? timed_[t].id : kNoId;
        const std::uint64_t c = j < polling_.size() ? polling_[j].id : kNoId;
        if (a == kNoId && b == kNoId && c == kNoId)
            break;
        if (a < b && a < c) {
            ahead(i);
            resumeListed(i++, kept, pass);
        } else if (b < c) {
            resumeFiled(timed_[t++], pass);
        } else {
            pollOne(polling_[j++], pass);
        }
    }
    nextFrame_.resize(kept);
    nextFrameIds_.resize(kept);
    inPass_ = false;
    // Endings during this pass were not checked against the routines before them.
    seenEndings_ = pass.endingsAtStart;
}

void Scheduler::noteStop() {
    // Ended in the next pass, whatever it waits for; a pass under way sees it as an ending
    // on the table, the one thing its common walk looks at.
    sweepPending_ = true;
    if (ObjectTable* table = ObjectTable::current())
        table->noteEnding();
}

void Scheduler::stop(RoutineHandle handle) {
    if (!handle || handle.slot() >= entries_.size())
        return;
    Entry& e = entries_[handle.slot()];
    if (e.id != handle.id())
        return;
    e.stopped = true;
    noteStop();
}

void Scheduler::stopAll(const Component& owner) {
    for (Entry& e : entries_) {
        if (e.root && e.owner == &owner && e.ownerSlot == owner.slotIndex() &&
            e.ownerGeneration == owner.generation()) {
            e.stopped = true;
            noteStop();
        }
    }
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    if (!handle || handle.slot() >= entries_.size())
        return false;
    const Entry& e = entries_[handle.slot()];
    return e.id == handle.id() && alive(e);
}

void Scheduler::clear() {
    // Within a pass, the rest of the pass then looks at each row and finds it ended.
    noteStop();
    for (std::uint32_t slot = 0; slot < entries_.size(); ++slot)
        destroy(slot, false);
    if (inPass_)
        return; // the pass walks its lists still, and finds every row ended
    entries_.clear();
    freeEntries_.clear();
    nextFrame_.clear();
    nextFrameIds_.clear();
    incoming_.clear();
    gameTimers_.clear();
    realTimers_.clear();
    polled_.clear();
    invokes_.clear();
    timedDestroys_.clear();
    counters_.clear();
    freeCounters_.clear();
    slotCounters_.clear();
}

// ------------------------------------------------------------------------- timed destroys

void Scheduler::destroyAfter(GameObject& object, double delay) {
    timedDestroys_.push_back({time_.time + std::max(delay, 0.0), nextSequence_++,
                              Ref<GameObject>(object), frameStamp()});
    std::push_heap(timedDestroys_.begin(), timedDestroys_.end(), DestroyLater{});
}

void Scheduler::fireTimedDestroys() {
    std::vector<TimedDestroy> notYet; // asked for in this frame: due from the next one
    while (!timedDestroys_.empty() && timedDestroys_.front().due <= time_.time + kClockSlack) {
        std::pop_heap(timedDestroys_.begin(), timedDestroys_.end(), DestroyLater{});
        TimedDestroy due = std::move(timedDestroys_.back());
        timedDestroys_.pop_back();
        if (due.frame == frameStamp()) {
            notYet.push_back(std::move(due));
            continue;
        }
        if (GameObject* o = due.object.get())
            o->destroy();
    }
    for (TimedDestroy& d : notYet) {
        timedDestroys_.push_back(std::move(d));
        std::push_heap(timedDestroys_.begin(), timedDestroys_.end(), DestroyLater{});
    }
}

// ---------------------------------------------------------------------------- invocations

std::uint32_t Scheduler::counterFor(const Component& owner, const meta::OpInfo* op, bool create) {
    const std::uint32_t slot = owner.slotIndex();
    if (slot < slotCounters_.size())
        for (std::uint32_t i = slotCounters_[slot]; i != kNone; i = counters_[i].next)
            if (counters_[i].op == op && counters_[i].generation == owner.generation())
                return i;
    if (!create)
        return kNone;
    const std::uint32_t index = takeRow(counters_, freeCounters_);
    if (slot >= slotCounters_.size())
        slotCounters_.resize(slot + 1, kNone);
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
    while (*link != index)
        link = &counters_[*link].next;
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
    if (!owner.gameObject().activeInHierarchy())
        return;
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
        if (index != kNone)
            cancel(index);
        return;
    }
    const std::uint32_t slot = owner.slotIndex();
    if (slot >= slotCounters_.size())
        return;
    std::vector<std::uint32_t> matches;
    for (std::uint32_t i = slotCounters_[slot]; i != kNone; i = counters_[i].next)
        if (counters_[i].generation == owner.generation())
            matches.push_back(i);
    for (std::uint32_t index : matches)
        cancel(index);
}

bool Scheduler::isInvoking(const Component& owner, const meta::OpInfo& op) const {
    const std::uint32_t slot = owner.slotIndex();
    if (slot >= slotCounters_.size())
        return false;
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
        if (!invokes_.empty())
            __builtin_prefetch(&counters_[invokes_.front().counter]);
        InvokeCounter* counter = &counters_[inv.counter];
        if (inv.cancelEpoch != counter->cancelEpoch)
            continue; // cancelled
        Object* found = table ? table->resolve(counter->slot, counter->generation) : nullptr;
        auto* owner = static_cast<Component*>(found);
        const bool ownerLive = owner && owner->epoch() == inv.ownerEpoch;
        if (ownerLive && inv.frame == frame) {
            notYet.push_back(inv);
            continue;
        }
        const bool repeat = ownerLive && inv.rate > 0.f;
        const meta::OpInfo* op = counter->op;
        if (!repeat && --counter->pending == 0)
            releaseCounter(inv.counter);
        if (!ownerLive)
            continue;
        const meta::CallResult result = op->call(owner, {});
        if (!result.ok && log_)
            log_->error("invoke " + op->name + ": " + result.error);
        if (!repeat)
            continue;
        // A period shorter than a frame still keeps its rate: it comes round again this pass.
        counter = &counters_[inv.counter];
        if (inv.cancelEpoch != counter->cancelEpoch)
            continue; // cancelled by the call
        const bool stillLive = table->resolve(counter->slot, counter->generation) == found &&
                               owner->epoch() == inv.ownerEpoch;
        if (stillLive) {
            inv.due += inv.rate;
            queue(inv);
        } else if (--counter->pending == 0) {
            releaseCounter(inv.counter);
        }
    }
    for (const Invocation& inv : notYet)
        queue(inv);
}

} // namespace engine

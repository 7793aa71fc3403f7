#pragma once
// Routines and invocations by name, resumed and fired in frame step 6: due invocations in
// due order first, then routines whose wait is over, in the order they were started.
//
// Ready queues: after each resume the scheduler files the routine by the wait it made (a
// next-frame list, a deadline heap per clock, a polled list only for until() and scene-load
// waits), so a pass costs the routines whose wait may be over, not every routine. Each started
// routine has a row in a table that holds what a resume does not need: its owner's handle and
// epoch when it started, and whether it was stopped. In the common pass (every listed routine
// waits for the next frame again and nothing ends) the scheduler reads 16 bytes of the list and
// the wait in the routine's frame per resume, and writes nothing.
//
// Ending is lazy and O(1): each entry remembers its component's epoch, which the world bumps
// when the object is deactivated or destroyed; a stale entry is dropped without running.
// Routines look at their owners only in passes after the object table counted an ending (or a
// routine was stopped): such a pass first ends every routine whose owner has ended.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/sched/Routine.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Scheduler {
  public:
    explicit Scheduler(const Time& time, Log* log = nullptr) : time_(time), log_(log) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    const Time& time() const { return time_; }
    Log* log() const { return log_; }

    // Routines ------------------------------------------------------------------------
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(const Component& owner);
    bool isRunning(RoutineHandle handle) const;
    std::size_t routineCount() const { return liveRoutines_; }
    void resumeRoutines();

    // Invocations ---------------------------------------------------------------------
    // `op` must be an operation of the owner's type taking no arguments.
    void invoke(Component& owner, const meta::OpInfo& op, double delay, double rate = -1.0);
    void cancelInvoke(const Component& owner, const meta::OpInfo* op); // null: all of them
    bool isInvoking(const Component& owner, const meta::OpInfo& op) const;
    std::size_t pendingInvocations() const { return invokes_.size(); }
    void fireInvocations();

    // Timed destroys -------------------------------------------------------------------
    // Destroys `object` once `delay` seconds of game time have passed, whatever becomes of
    // the component that asked: unlike an invocation it does not end when its asker is
    // deactivated (a picked-up coin is switched off and still goes). Fired with the due
    // invocations, never in the frame it was asked in; the destroy itself is deferred to
    // the end of that frame as any other.
    void destroyAfter(GameObject& object, double delay);
    std::size_t pendingDestroys() const { return timedDestroys_.size(); }
    void fireTimedDestroys();

    // Step 6 of a frame.
    void runStep() {
        fireInvocations();
        fireTimedDestroys();
        resumeRoutines();
    }

    // Ends every routine now (an engine shutting down).
    void clear();

  private:
    // A started routine's row. Free rows have no state and are reused.
    struct Entry {
        Routine::Handle root;       // null: a free row
        Component* owner = nullptr; // valid while the object table still resolves it
        std::uint64_t id = 0;
        std::uint32_t ownerSlot = 0, ownerGeneration = 0, ownerEpoch = 0;
        bool stopped = false;
    };
    // A filed wait. `frame` is the low bits of the frame the wait was made in: it never ends
    // in that one. A routine that ended since has another id in its row.
    struct Waiter {
        RoutineState* state; // in the routine's root frame
        Component* owner;    // fetched ahead of the routine's turn
        std::uint64_t id;
        std::uint32_t slot;
        std::uint32_t frame;
    };
    struct Timer {
        double deadline;
        Waiter who;
    };
    struct SoonerLast {
        bool operator()(const Timer& a, const Timer& b) const {
            return a.deadline != b.deadline ? a.deadline > b.deadline : a.who.id > b.who.id;
        }
    };
    struct Pass {
        const ObjectTable* table = nullptr;
        std::uint64_t endingsAtStart = 0;
        std::uint32_t frame = 0;
        bool check = false; // rows are checked at each turn: something ended in this pass
    };

    void noteStop();
    std::uint32_t frameStamp() const { return static_cast<std::uint32_t>(time_.frameCount); }
    bool alive(const Entry& e) const;
    // `mayBeFiled`: the routine may have a wait in a queue, dropped before the next pass.
    void destroy(std::uint32_t slot, bool mayBeFiled);
    // Ends every stopped routine and every routine whose owner has ended.
    void sweep();
    // Drops the queued waits of ended routines.
    void compactQueues();
    // Files a routine that just suspended by the wait it made, or frees it if it finished.
    void file(const Waiter& w);
    // Takes in this pass's next-frame waits and fills timed_ with the timed waits that are
    // over, in start order.
    void collectDue();
    void mergeIntoList(const std::vector<Waiter>& arrived);
    void popDueTimers(std::vector<Timer>& heap, double now);
    bool resume(const Waiter& w, Pass& pass);
    // After a resume in a pass where something ended: false if the routine has ended.
    bool survived(const Waiter& w);
    // The common pass over the next-frame list: resumes routines while each waits for the next
    // frame again and nothing ends; returns the first that did otherwise (already resumed), or
    // the list's length.
    std::size_t resumeSteady(const Pass& pass);
    // Files routine `i` of the list after its resume in the common pass.
    void settleListed(std::size_t i, std::size_t& kept, Pass& pass);
    void resumeListed(std::size_t i, std::size_t& kept, Pass& pass);
    Waiter listedAt(std::size_t i, std::uint32_t frame) const {
        return {nextFrame_[i].state, nextFrame_[i].owner, nextFrameIds_[i].id,
                nextFrameIds_[i].slot, frame};
    }
    void keepListed(std::size_t from, std::size_t to) {
        if (from != to) {
            nextFrame_[to] = nextFrame_[from];
            nextFrameIds_[to] = nextFrameIds_[from];
        }
    }
    void resumeFiled(const Waiter& w, Pass& pass);
    void pollOne(const Waiter& w, Pass& pass);
    bool pollReady(const Waiter& w) const;
    bool somethingEnded(const Pass& pass) const {
        return sweepPending_ || (pass.table && pass.table->endings() != pass.endingsAtStart);
    }

    static constexpr std::uint32_t kNone = UINT32_MAX;
    // One per (component, operation) with invocations pending, chained per object slot.
    struct InvokeCounter {
        const meta::OpInfo* op = nullptr;       // null while free
        std::uint32_t slot = 0, generation = 0; // the owner's handle
        std::uint32_t cancelEpoch = 0;
        std::uint32_t pending = 0;
        std::uint32_t ownerEpoch = 0; // the owner's epoch its pending entries were made in
        std::uint32_t next = kNone;   // the slot's next counter
    };
    // A queued invocation: small, since the queue moves it about; who and what are in its
    // counter.
    struct Invocation {
        double due;
        std::uint64_t sequence;
        std::uint32_t counter; // index into counters_
        std::uint32_t cancelEpoch;
        std::uint32_t ownerEpoch;
        std::uint32_t frame; // low bits of the frame it was made in: it never fires in that one
        float rate;          // repeating when > 0
    };
    struct Later {
        bool operator()(const Invocation& a, const Invocation& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    std::uint32_t counterFor(const Component& owner, const meta::OpInfo* op, bool create);
    void releaseCounter(std::uint32_t index);
    void queue(const Invocation& inv);

    const Time& time_;
    Log* log_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> freeEntries_;
    std::size_t liveRoutines_ = 0;
    std::uint64_t nextRoutineId_ = 1;
    std::uint64_t seenEndings_ = ~std::uint64_t{0}; // the table's endings at the last full check
    bool sweepPending_ = false;                     // a routine was stopped since the last pass
    bool staleFiled_ = false;                       // queues may hold waits of ended routines
    bool inPass_ = false;
    // The next-frame list, in start order; a routine waiting again keeps its place. Split by use:
    // the common resume reads 16 bytes a routine (its state, and its owner to fetch ahead), the
    // rows only the careful walk and the filing read sit apart.
    struct Listed {
        RoutineState* state;
        Component* owner;
    };
    struct ListedId {
        std::uint64_t id;
        std::uint32_t slot;
    };
    std::vector<Listed> nextFrame_;
    std::vector<ListedId> nextFrameIds_;
    std::vector<Listed> mergedList_; // scratch of a merge into the list
    std::vector<ListedId> mergedIds_;
    std::vector<Waiter> incoming_; // next-frame waits filed since, in start order unless flagged
    bool incomingUnsorted_ = false;
    std::vector<Timer> gameTimers_; // heaps, soonest first
    std::vector<Timer> realTimers_;
    std::vector<Waiter> polled_; // until() and scene-load waits, in start order unless flagged
    bool polledUnsorted_ = false;
    std::vector<Waiter> timed_; // this pass's timed waits that are over
    std::vector<Waiter> scratch_;
    std::vector<Timer> held_;
    std::vector<Waiter> polling_;

    struct TimedDestroy {
        double due;
        std::uint64_t sequence;
        Ref<GameObject> object;
        std::uint32_t frame;
    };
    struct DestroyLater {
        bool operator()(const TimedDestroy& a, const TimedDestroy& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    std::vector<TimedDestroy> timedDestroys_; // a heap, soonest first

    std::vector<Invocation> invokes_; // a heap, soonest first
    std::uint64_t nextSequence_ = 1;
    std::vector<InvokeCounter> counters_;
    std::vector<std::uint32_t> freeCounters_;
    std::vector<std::uint32_t> slotCounters_; // first counter of each object slot
};

} // namespace engine

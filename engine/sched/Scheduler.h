#pragma once
// Routines and invocations by name, resumed and fired in frame step 6: due invocations in
// due order first, then routines whose wait is over, in the order they were started.
//
// Ending is lazy and O(1): each entry remembers its component's epoch, which the world bumps
// when the object is deactivated or destroyed; a stale entry is dropped without running.
// Routines look at their owners only in passes after the object table counted an ending.

#include "engine/sched/Routine.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Log;

namespace meta {
struct OpInfo;
}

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
    std::size_t routineCount() const { return routines_.size(); }
    void resumeRoutines();

    // Invocations ---------------------------------------------------------------------
    // `op` must be an operation of the owner's type taking no arguments.
    void invoke(Component& owner, const meta::OpInfo& op, double delay, double rate = -1.0);
    void cancelInvoke(const Component& owner, const meta::OpInfo* op); // null: all of them
    bool isInvoking(const Component& owner, const meta::OpInfo& op) const;
    std::size_t pendingInvocations() const { return invokes_.size(); }
    void fireInvocations();

    // Step 6 of a frame.
    void runStep() {
        fireInvocations();
        resumeRoutines();
    }

    // Ends every routine now (an engine shutting down).
    void clear();

    // Sets a routine's wait as the awaiters do (they write the same fields inline).
    void setWait(RoutineState& state, WaitKind kind, double seconds);

private:
    bool alive(const RoutineState& s) const;
    bool ready(const RoutineState& s) const;
    void destroyAt(std::size_t index);
    void resume(RoutineState& s);

    static constexpr std::uint32_t kNone = UINT32_MAX;
    // One per (component, operation) with invocations pending, chained per object slot.
    struct InvokeCounter {
        const meta::OpInfo* op = nullptr; // null while free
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
    // In start order; each points into its routine's root frame, null once ended.
    std::vector<RoutineState*> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::size_t ended_ = 0; // routines ended since the list was last compacted
    std::uint64_t seenEndings_ = ~std::uint64_t{0}; // the table's endings at the last full check

    std::vector<Invocation> invokes_; // a heap, soonest first
    std::uint64_t nextSequence_ = 1;
    std::vector<InvokeCounter> counters_;
    std::vector<std::uint32_t> freeCounters_;
    std::vector<std::uint32_t> slotCounters_; // first counter of each object slot
};

} // namespace engine

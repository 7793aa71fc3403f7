#pragma once
// Routines and invocations by name, resumed and fired in frame step 6: due invocations in
// due order first, then routines whose wait is over, in the order they were started.
//
// Ending is lazy and O(1): each entry remembers its component's epoch, which the world bumps
// when the object is deactivated or destroyed; a stale entry is dropped without running.

#include "engine/sched/Routine.h"
#include "engine/time/Time.h"

#include <cstdint>
#include <memory>
#include <queue>
#include <string_view>
#include <unordered_map>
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

    // Used by the wait awaiters.
    void setWait(RoutineState& state, WaitKind kind, double seconds);

private:
    bool alive(const RoutineState& s) const;
    bool ready(const RoutineState& s) const;
    void destroy(RoutineState& s);
    void resume(RoutineState& s);

    struct InvokeKey {
        std::uint32_t slot, generation;
        const meta::OpInfo* op;
        bool operator==(const InvokeKey&) const = default;
    };
    struct InvokeKeyHash {
        std::size_t operator()(const InvokeKey& k) const {
            return std::hash<std::uint64_t>()((std::uint64_t(k.slot) << 32) ^ k.generation) ^
                   std::hash<const void*>()(k.op);
        }
    };
    struct InvokeCounter {
        std::uint32_t cancelEpoch = 0;
        std::uint32_t pending = 0;
    };
    struct Invocation {
        double due;
        std::uint64_t sequence;
        double rate;
        std::int64_t frame; // never fires in the frame it was scheduled in
        Ref<Component> owner;
        std::uint32_t ownerEpoch;
        std::uint32_t counter; // index into counters_
        std::uint32_t cancelEpoch;
        const meta::OpInfo* op;
    };
    struct Later {
        bool operator()(const Invocation& a, const Invocation& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    std::uint32_t counterFor(const Component& owner, const meta::OpInfo* op, bool create);
    void releaseCounter(std::uint32_t index);

    const Time& time_;
    Log* log_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    bool resuming_ = false;

    std::priority_queue<Invocation, std::vector<Invocation>, Later> invokes_;
    std::uint64_t nextSequence_ = 1;
    std::vector<InvokeCounter> counters_;
    std::vector<InvokeKey> counterKeys_;
    std::vector<std::uint32_t> freeCounters_;
    std::unordered_map<InvokeKey, std::uint32_t, InvokeKeyHash> counterIndex_;
};

} // namespace engine

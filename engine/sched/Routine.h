#pragma once
// Routines: C++20 coroutines started on a component, which owns them.
//
//   Routine LevelManager::OnLevelStatus() {
//       co_await seconds(2);     // game time
//       co_await realtime(2.5);  // real time: runs on while the game is slowed or paused
//   }
//
// Rules the scheduler keeps (frame step 6):
// - A started routine runs at once up to its first wait.
// - A wait never ends in the frame it was made in. A wait of t seconds resumes in the first
//   later frame whose clock (game or real) has moved at least t past the moment of the wait;
//   nextFrame() resumes in the next frame; until(pred) in the first later frame where pred
//   holds; a scene load once the load is done.
// - A routine ends when its component's object is deactivated or destroyed (disabling only
//   the component does not end it); it never resumes after that.
// - Awaiting another routine runs it at once; the caller resumes when it finishes. Write it
//   with a named local (`Routine r = Child(); co_await r;`): GCC 12 destroys temporaries in a
//   co_await expression twice, so the child is owned by the caller's frame.

#include "engine/EngineFwd.h"
#include "engine/scene/SceneLoad.h"
#include "engine/sched/FramePool.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

enum class WaitKind : std::uint8_t {
    NextFrame, // also what a routine that made no wait of ours (a foreign awaitable) is taken for
    GameTime,
    RealTime,
    Until,
    SceneLoad,
    Finished
};

// A routine's promise, 24 bytes, so that a small routine's whole frame (its header, this, its
// locals and suspend point) fits one cache line. In a started routine it is the routine's state,
// shared with every routine it awaits: the routine that runs next (kept by start, ChildAwaiter and
// FinalAwaiter, so a wait need not write it) and the wait it made. In an awaited child the same
// words point at its root's state and at the routine awaiting it. Who owns a routine and whether
// it was stopped live in the scheduler's table.
//
// The wait is the next frame unless a wait says otherwise: the scheduler sets it back before it
// resumes a routine from any other queue, so the common wait writes nothing at all.
struct RoutineState {
    union {
        void* leaf;         // a started routine's: the innermost suspended routine's frame
        RoutineState* root; // a child's: its started routine's state
    };
    union {
        double seconds;     // a timed wait's length
        const void* on;     // until(): its predicate; a scene-load wait: the load
        void* continuation; // a child's: the routine awaiting it
    };
    WaitKind wait = WaitKind::NextFrame;
    bool awaited = false; // a child, whose words above are root and continuation

    RoutineState() : leaf(nullptr), seconds(0.0) {}
    // The state a wait made in this routine is recorded in.
    RoutineState& rootState() { return awaited ? *root : *this; }
    void resumeLeaf() const { std::coroutine_handle<>::from_address(leaf).resume(); }
};

class [[nodiscard]] Routine {
  public:
    struct promise_type {
        RoutineState state;

        // Frames of one routine kind side by side: see FramePool.h.
        static void* operator new(std::size_t size) { return framepool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            framepool::release(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                RoutineState& s = h.promise().state;
                if (s.awaited) {
                    s.root->leaf = s.continuation;
                    return std::coroutine_handle<>::from_address(s.continuation);
                }
                s.wait = WaitKind::Finished;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return handle_ && handle_.done(); }
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a child routine: it runs now, sharing the caller's owner and waits.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept {
            RoutineState& root = parent.promise().state.rootState();
            RoutineState& s = child.promise().state;
            s.awaited = true;
            s.root = &root;
            s.continuation = parent.address();
            root.leaf = child.address();
            return child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {handle_}; }

  private:
    Handle handle_;
};

// Handle to a started routine, to stop it. Not an owner: the component owns the routine.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    RoutineHandle(std::uint64_t id, std::uint32_t slot) : id_(id), slot_(slot) {}
    std::uint64_t id() const { return id_; }
    std::uint32_t slot() const { return slot_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    std::uint64_t id_ = 0;
    std::uint32_t slot_ = 0;
};

// ------------------------------------------------------------------------------ waits

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    // The leaf is already this routine: only the leaf runs (see ChildAwaiter, FinalAwaiter).
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineState& s = h.promise().state.rootState();
        s.wait = kind;
        s.seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Game-time wait: follows the time scale.
inline WaitAwaiter seconds(double t) {
    return {WaitKind::GameTime, t};
}
// Real-time wait: runs on while the game is slowed or paused.
inline WaitAwaiter realtime(double t) {
    return {WaitKind::RealTime, t};
}

// The wait most routines make every frame. It writes nothing: the recorded wait is the next frame
// already (see RoutineState), so the suspend is GCC's own switch alone.
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter nextFrame() {
    return {};
}

struct UntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline UntilAwaiter until(std::function<bool()> predicate) {
    return {std::move(predicate)};
}

struct LoadAwaiter {
    SceneLoadOperation load;
    bool await_ready() const noexcept { return !load || load->done; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline LoadAwaiter loaded(SceneLoadOperation op) {
    return {std::move(op)};
}

} // namespace engine

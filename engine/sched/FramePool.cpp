#include "engine/sched/FramePool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PURSUIT_FRAME_POOL 0
#else
#define PURSUIT_FRAME_POOL 1
#endif

namespace engine::framepool {

#if PURSUIT_FRAME_POOL
namespace {

// Frames are packed (a pass walks them all) in slabs that start on a cache line.
constexpr std::size_t kGrain = 32;
constexpr std::size_t kLine = 64;
constexpr std::align_val_t kSlabAlign{kLine};
constexpr std::size_t kLargest = 1024; // larger frames come from the heap
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeFrame {
    FreeFrame* next;
};

// One per thread that runs routines (the engine's): no locking on the per-frame path. Slabs
// live as long as the thread; frames are reused, never returned.
struct Pool {
    std::array<FreeFrame*, kClasses> free{};
    struct Unaligned {
        void operator()(std::byte* b) const { ::operator delete[](b, kSlabAlign); }
    };
    std::vector<std::unique_ptr<std::byte[], Unaligned>> slabs;
    std::byte* bump = nullptr;
    std::size_t left = 0;

    void* take(std::size_t bytes) {
        // A frame of whole lines starts on a line, so a one-line frame is one fetch.
        const std::size_t pad = bytes % kLine == 0 ? (kLine - left % kLine) % kLine : 0;
        if (left < pad + bytes) {
            bump = new (kSlabAlign) std::byte[kSlabBytes];
            slabs.emplace_back(bump);
            left = kSlabBytes;
        } else {
            bump += pad;
            left -= pad;
        }
        void* out = bump;
        bump += bytes;
        left -= bytes;
        return out;
    }
};

Pool& pool() {
    thread_local Pool p;
    return p;
}

std::size_t classOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

} // namespace

void* allocate(std::size_t size) {
    if (size > kLargest)
        return ::operator new(size);
    Pool& p = pool();
    const std::size_t c = classOf(size);
    if (FreeFrame* f = p.free[c]) {
        p.free[c] = f->next;
        return f;
    }
    return p.take((c + 1) * kGrain);
}

void release(void* frame, std::size_t size) noexcept {
    if (size > kLargest) {
        ::operator delete(frame);
        return;
    }
    Pool& p = pool();
    const std::size_t c = classOf(size);
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = p.free[c];
    p.free[c] = f;
}

#else

void* allocate(std::size_t size) {
    return ::operator new(size);
}

void release(void* frame, std::size_t) noexcept {
    ::operator delete(frame);
}

#endif

} // namespace engine::framepool

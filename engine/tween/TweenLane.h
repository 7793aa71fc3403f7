#pragma once
// Running tweens of one value type and one setter type, side by side: the frame advances a
// whole lane in one loop that calls the setter directly (its type is known here), so a linear
// tween in the middle of its pass costs a few arithmetic operations and a store, with no call
// through a pointer (another curve is still called through its own). A lane holds each
// tween's setter for the tween's whole life; only while the tween is "running" (started, one
// pass, no per-frame callback, mid-way) does the lane also own its clock. Everything else
// about a tween stays in the manager's pool record, which the lane hands the clock back to at
// the end of the pass or whenever the tween is changed or killed.
//
// Rows sit in fixed blocks, so adding a row (a setter may start tweens) never moves another;
// a row moves only when a dead tween's row is removed, at the start of a frame step, when no
// callable is running.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::tween::detail {

// A microsecond of slack on every start and end: float durations and float frame deltas
// each round a little, and a tween meant to end exactly on a frame should end on it.
inline constexpr double kSlack = 1e-6;

// Where a lane hands a tween back: its pass is over or its target is gone, so the manager's
// general path runs its end this frame.
class LaneExit {
  public:
    virtual void leave(std::uint32_t slot, double elapsed) = 0;

  protected:
    ~LaneExit() = default;
};

// The numbers a lane runs a tween from.
struct LaneStart {
    double elapsed;
    EaseFn ease;
    float duration;
    bool realtime;
    const float* from; // the value's components
    const float* to;
    const Ref<GameObject>* target; // null for none
};

// Told the new row of every row that moves.
class RowMoved {
  public:
    virtual void rowMoved(std::uint32_t slot, std::uint32_t row) = 0;

  protected:
    ~RowMoved() = default;
};

class LaneBase {
  public:
    virtual ~LaneBase() = default;
    // Advances every running row by its delta; rows whose pass ends go to `exit`.
    virtual void step(double gameDelta, double realDelta, LaneExit& exit) = 0;
    // Gives `value` (a V) to the row's setter.
    virtual void apply(std::uint32_t row, const void* value) = 0;
    virtual void run(std::uint32_t row, const LaneStart& start) = 0;
    // Stops running the row; returns its clock.
    virtual double stop(std::uint32_t row) = 0;
    // Destroys the row's setter; the row goes at the next closeUp().
    virtual void drop(std::uint32_t row) = 0;
    // Closes the gaps of dropped rows, keeping the others in order (so, for two tweens of one
    // lane writing the same thing, the newer still writes last).
    virtual void closeUp(RowMoved& moved) = 0;
};

template <class V> constexpr int componentsOf() {
    if constexpr (std::is_same_v<V, float>)
        return 1;
    else if constexpr (std::is_same_v<V, Vec2>)
        return 2;
    else if constexpr (std::is_same_v<V, Vec3>)
        return 3;
    else
        return 4;
}

// Component by component, as the general path mixes a value.
template <class V> V mixValue(const float* a, const float* b, float e) {
    const float u = 1.f - e;
    if constexpr (std::is_same_v<V, float>)
        return a[0] * u + b[0] * e;
    else if constexpr (std::is_same_v<V, Vec2>)
        return Vec2(a[0] * u + b[0] * e, a[1] * u + b[1] * e);
    else if constexpr (std::is_same_v<V, Vec3>)
        return Vec3(a[0] * u + b[0] * e, a[1] * u + b[1] * e, a[2] * u + b[2] * e);
    else
        return Color{a[0] * u + b[0] * e, a[1] * u + b[1] * e, a[2] * u + b[2] * e,
                     a[3] * u + b[3] * e};
}

template <class V, class S> class Lane final : public LaneBase {
  public:
    static constexpr int kN = componentsOf<V>();

    Lane() = default;
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;
    ~Lane() override {
        for (std::size_t r = 0; r < size_; ++r)
            if (!(at(r).flags & kDropped))
                setter(at(r)).~S();
    }

    // A parked row for the tween in `slot`.
    template <class F> std::uint32_t add(std::uint32_t slot, F&& set) {
        if (size_ == blocks_.size() * kBlockSize)
            blocks_.push_back(std::make_unique<Block>());
        Row& r = at(size_);
        r = Row{};
        sideOf(size_) = Side{nullptr, slot, {}};
        ::new (static_cast<void*>(r.set)) S(std::forward<F>(set));
        return static_cast<std::uint32_t>(size_++);
    }

    void step(double gameDelta, double realDelta, LaneExit& exit) override {
        const double deltas[2] = {gameDelta, realDelta};
        // Rows added meanwhile (a setter starting a tween) are parked: the count is taken
        // once, and blocks are found by index since adding one may grow the block list.
        const std::size_t total = size_;
        for (std::size_t b = 0; b * kBlockSize < total; ++b) {
            Block& block = *blocks_[b];
            const std::size_t n = std::min(total - b * kBlockSize, kBlockSize);
            for (std::size_t k = 0; k < n; ++k) {
                Row& r = block.rows[k];
                const std::uint32_t f = r.flags;
                if (!(f & kRunning))
                    continue;
                const double elapsed = r.elapsed + deltas[(f & kRealtime) ? 1 : 0];
                r.elapsed = elapsed;
                GameObject* object = nullptr;
                float t = 0.f;
                if (((f & kTargeted) && !(object = block.sides[k].target.get())) ||
                    !midPass(elapsed, r.perSecond, t)) {
                    r.flags = f & ~kRunning; // its end (or its silent death) is the general path's
                    exit.leave(block.sides[k].slot, elapsed);
                    continue;
                }
                const float e = (f & kCurved) && t > 0.f && t < 1.f ? block.sides[k].ease(t) : t;
                give(r, object, mixValue<V>(r.from, r.to, e));
            }
        }
    }

    void apply(std::uint32_t row, const void* value) override {
        give(at(row), sideOf(row).target.get(), *static_cast<const V*>(value));
    }

    void run(std::uint32_t row, const LaneStart& s) override {
        Row& r = at(row);
        r.elapsed = s.elapsed;
        Side& side = sideOf(row);
        side.ease = s.ease;
        side.target = s.target ? *s.target : Ref<GameObject>();
        r.perSecond = 1.0 / s.duration;
        r.flags = kRunning | (s.realtime ? kRealtime : 0u) | (s.target ? kTargeted : 0u) |
                  (s.ease != &ease::linear ? kCurved : 0u);
        std::copy(s.from, s.from + kN, r.from);
        std::copy(s.to, s.to + kN, r.to);
    }

    double stop(std::uint32_t row) override {
        Row& r = at(row);
        r.flags &= ~kRunning;
        return r.elapsed;
    }

    void drop(std::uint32_t row) override {
        Row& r = at(row);
        setter(r).~S();
        r.flags = kDropped;
        dropped_ = true;
    }

    void closeUp(RowMoved& moved) override {
        if (!dropped_)
            return;
        dropped_ = false;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            Row& from = at(i);
            if (from.flags & kDropped)
                continue;
            if (kept != i) {
                Row& to = at(kept);
                to = from; // the numbers; the setter is moved by hand
                sideOf(kept) = sideOf(i);
                ::new (static_cast<void*>(to.set)) S(std::move(setter(from)));
                setter(from).~S();
                from.flags = kDropped;
                moved.rowMoved(sideOf(kept).slot, static_cast<std::uint32_t>(kept));
            }
            ++kept;
        }
        size_ = kept;
    }

  private:
    static constexpr std::uint32_t kRunning = 1u << 0;
    static constexpr std::uint32_t kRealtime = 1u << 1;
    static constexpr std::uint32_t kTargeted = 1u << 2;
    static constexpr std::uint32_t kDropped = 1u << 3; // its setter destroyed; closed up soon
    static constexpr std::uint32_t kCurved = 1u << 4;  // an ease other than linear
    static constexpr std::size_t kBlockSize = 256;

    // Trivially copyable: the setter lives in raw bytes, made and destroyed by the lane.
    struct Row {
        double elapsed = 0.0;
        double perSecond = 0.0; // 1 / duration
        std::uint32_t flags = 0;
        float from[kN] = {};
        float to[kN] = {};
        alignas(S) unsigned char set[sizeof(S)];
    };
    // What a row needs now and then, beside the rows: the curve when it is not linear, the
    // target when there is one, the slot when the row leaves.
    struct Side {
        EaseFn ease;
        std::uint32_t slot;
        Ref<GameObject> target;
    };
    struct Block {
        Row rows[kBlockSize];
        Side sides[kBlockSize];
    };

    // Whether a row is inside its pass, and where (0..1), computed exactly as the general path
    // computes it (TweenManager::evaluate), so that moving it here changes no value. Inside
    // the pass the position stays below 1, so of that path's clamp only the floor is left.
    static bool midPass(double elapsed, double perSecond, float& t) {
        if (!((elapsed + kSlack) * perSecond < 1.0))
            return false;
        const double p = elapsed * perSecond;
        t = static_cast<float>(p < 0.0 ? 0.0 : p);
        return true;
    }

    static S& setter(Row& r) { return *std::launder(reinterpret_cast<S*>(r.set)); }

    // The setter takes the value, or for a transform property the object and the value.
    static void give(Row& r, GameObject* object, const V& value) {
        if constexpr (std::is_invocable_v<S&, GameObject&, const V&>) {
            if (object)
                setter(r)(*object, value);
        } else {
            setter(r)(value);
        }
    }

    Row& at(std::size_t r) { return blocks_[r / kBlockSize]->rows[r % kBlockSize]; }
    Side& sideOf(std::size_t r) { return blocks_[r / kBlockSize]->sides[r % kBlockSize]; }

    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t size_ = 0;
    bool dropped_ = false;
};

// One address per lane type, to find a manager's lane of that type by.
template <class L> inline constexpr char kLaneKey = 0;

} // namespace engine::tween::detail

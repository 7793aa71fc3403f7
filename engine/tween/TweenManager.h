#pragma once
// The tween engine: every running tween and sequence, advanced in frame step 7 by that
// frame's game or real delta.
//
// Timing rules:
// - A tween made during a frame first moves in the next frame.
// - A tween keeps its elapsed time as a double sum of the frame deltas and computes its
//   value afresh each frame as lerp(start, end, ease(elapsed / duration)); nothing is
//   accumulated, so a long tween does not drift, and the final value is set exactly.
// - The start value is read when the delay is over (unless `from` gave one), just before
//   onStart. Rotations go to their Euler angles the short way round on each axis.
// - Integer tweens: the value is the eased double rounded half away from zero (2.5 -> 3,
//   -2.5 -> -3), and the setter is called once in a frame whose rounded value differs from
//   the last one given (a frame that passes several integers gives only the newest).
// - When several tweens complete in one frame their callbacks fire in creation order. A
//   tween whose target object is destroyed dies silently (no onComplete).
// - Tweens in the middle of a plain pass (started, one pass, no onUpdate) are moved first,
//   kind by kind (TweenLane.h); then every other tween that moves this frame (starting,
//   ending, looping, reporting each frame, in a sequence) moves in creation order, with its
//   callbacks. So a callback sees every plain mid-pass tween already at this frame's value;
//   among the tweens of one kind (one value type and setter, or one transform property) the
//   newer still writes last. A tween changed or killed by a setter while the plain tweens
//   move waits for the next frame.
//
// Starting a tween does not allocate once the pool has grown to the peak number of tweens:
// records are reused through a free list, and callables up to 40 bytes (setters) or 48
// bytes (getters and callbacks) are stored inside the record.

#include "engine/EngineFwd.h"
#include "engine/loop/EngineSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRecord.h"

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::tween {

class TweenManager final : public EngineSystem, private detail::LaneExit, private detail::RowMoved {
  public:
    // Follows the frame count of the engine running when it is first used (a manager used
    // with no engine counts its own frame steps).
    TweenManager();
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // --- values through a getter and a setter --------------------------------------------
    template <class G, class S> Tween to(G&& get, S&& set, float end, float duration) {
        return custom<float>(std::forward<G>(get), std::forward<S>(set), end, duration);
    }
    template <class G, class S> Tween to(G&& get, S&& set, int end, float duration) {
        return custom<int>(std::forward<G>(get), std::forward<S>(set), end, duration);
    }
    template <class G, class S> Tween to(G&& get, S&& set, Vec2 end, float duration) {
        return custom<Vec2>(std::forward<G>(get), std::forward<S>(set), end, duration);
    }
    template <class G, class S> Tween to(G&& get, S&& set, Vec3 end, float duration) {
        return custom<Vec3>(std::forward<G>(get), std::forward<S>(set), end, duration);
    }
    template <class G, class S> Tween to(G&& get, S&& set, Color end, float duration) {
        return custom<Color>(std::forward<G>(get), std::forward<S>(set), end, duration);
    }

    // A transform property by its accessors: to(obj, &Transform::localScale,
    // &Transform::setLocalScale, Vec3(2.f), 1.f). Targets the object.
    template <class R, class A>
    Tween to(TweenTarget target, R (Transform::*get)() const, void (Transform::*set)(A),
             std::type_identity_t<std::decay_t<R>> end, float duration);
    // A component property by its accessors; targets the component's object, and the setter
    // does nothing once the component is gone.
    template <class C, class R, class A>
    requires std::is_base_of_v<Component, C> Tween to(const Ref<C>& component, R (C::*get)() const,
                                                      void (C::*set)(A),
                                                      std::type_identity_t<std::decay_t<R>> end,
                                                      float duration);

    // --- ready-made transform tweens (each targets the object) ----------------------------
    Tween move(TweenTarget target, Vec3 end, float duration);      // world position
    Tween localMove(TweenTarget target, Vec3 end, float duration); // local position
    Tween anchorPos(TweenTarget target, Vec2 end, float duration);
    Tween anchorPos3D(TweenTarget target, Vec3 end, float duration);
    Tween scale(TweenTarget target, float end, float duration);          // uniform local scale
    Tween scale(TweenTarget target, Vec3 end, float duration);           // per-axis local scale
    Tween rotate(TweenTarget target, Vec3 eulerDegrees, float duration); // world
    Tween localRotate(TweenTarget target, Vec3 eulerDegrees, float duration); // local

    Sequence sequence();

    // --- control -------------------------------------------------------------------------
    // Every tween and sequence whose target is this object; returns how many were found.
    int killTweensOf(TweenTarget target, bool complete = false);
    int killAll(bool complete = false);
    bool isTweening(TweenTarget target) const;
    // Tweens and sequences not yet completed or killed (children of sequences not counted).
    std::size_t activeCount() const;
    // Grows the pool to at least `records` tweens up front.
    void reserve(std::size_t records);
    std::size_t capacity() const { return capacity_; }

    void frameStep(float gameDelta, float realDelta) override;

  private:
    friend class TweenHandle;
    template <class Self> friend class TweenBuilder;
    friend class Tween;
    friend class Sequence;

    using Hot = detail::Hot;
    using Cold = detail::Cold;
    static constexpr std::uint32_t kBlockShift = 8;
    static constexpr std::uint32_t kBlockSize = 1u << kBlockShift;

    Hot& hot(std::uint32_t i) const { return hotBlocks_[i >> kBlockShift][i & (kBlockSize - 1)]; }
    Cold& cold(std::uint32_t i) const {
        return coldBlocks_[i >> kBlockShift][i & (kBlockSize - 1)];
    }

    // The record a handle names while it is live, else null.
    std::uint32_t resolve(const TweenHandle& h) const;
    // As resolve(), and out of its lane, for a change.
    std::uint32_t resolveToChange(const TweenHandle& h);
    Hot* hotOf(const TweenHandle& h);
    Cold* coldOf(const TweenHandle& h);

    std::uint32_t allocate(detail::Kind kind, detail::Prop prop);
    template <class L> L& laneFor();
    template <class V, class S> void putInLane(std::uint32_t i, S&& set);
    template <class V, detail::Prop P> void putPropInLane(std::uint32_t i);
    void putPropInLane(std::uint32_t i, detail::Prop prop);
    // A lane-run tween handed back to the general path (its clock with it), before a change.
    void park(std::uint32_t i);
    // After the general path moved it: to its lane, when it can run there.
    void runInLane(std::uint32_t i);
    void rejoin();
    void leave(std::uint32_t slot, double elapsed) override;
    void rowMoved(std::uint32_t slot, std::uint32_t row) override;
    Tween transformTween(TweenTarget target, detail::Prop prop, detail::Kind kind, const float* end,
                         float duration);
    template <class V, class G, class S>
    Tween custom(G&& get, S&& set, const V& end, float duration);
    template <class V> Tween finishCustom(std::uint32_t i, const V& end, float duration);

    void grow();
    void compact();
    void release(std::uint32_t i);
    void markDead(std::uint32_t i);
    std::uint32_t frameNow();

    void stepTop(std::uint32_t i);
    void stepSequence(std::uint32_t i);
    void runChildren(std::uint32_t seq, double local);
    void resetChildren(std::uint32_t seq);
    void begin(std::uint32_t i, GameObject* object);
    bool evaluate(Hot& h, double pos, GameObject* object);
    void finish(std::uint32_t i);
    void kill(std::uint32_t i, bool complete);

    // Builder back ends.
    void setDelay(const TweenHandle& h, float seconds);
    void setLoops(const TweenHandle& h, int count, LoopType type);
    void setRealtime(const TweenHandle& h, bool on);
    void setTarget(const TweenHandle& h, const TweenTarget& target);
    void setEase(const TweenHandle& h, EaseFn curve);
    void setFrom(const TweenHandle& h, const float* v, int count, bool isInt, int iv);
    void addChild(const TweenHandle& seq, const TweenHandle& child, int where, double at);
    void addInterval(const TweenHandle& seq, double seconds, bool before);
    detail::Callback* callback(const TweenHandle& h, int which);

    std::vector<std::unique_ptr<Hot[]>> hotBlocks_;
    std::vector<std::unique_ptr<Cold[]>> coldBlocks_;
    std::vector<std::uint32_t> free_;    // sorted high to low, so new tweens take low slots
    std::vector<std::uint32_t> order_;   // top-level records in creation order
    std::vector<std::uint32_t> listed_;  // those the general path steps, in creation order
    std::vector<std::uint32_t> leavers_; // handed back this frame step, to list now
    std::vector<std::uint32_t> rejoin_;  // handed back since, to list at the next step
    std::vector<std::unique_ptr<detail::LaneBase>> lanes_; // in order of first use
    std::unordered_map<const void*, detail::LaneBase*> laneByKey_;
    const void* lastLaneKey_ = nullptr;
    detail::LaneBase* lastLane_ = nullptr;
    std::uint64_t serial_ = 0;
    std::uint32_t step_ = 0; // frame steps so far
    bool inFrame_ = false;   // within frameStep()
    bool inLanes_ = false;   // while the lanes move their tweens
    std::uint32_t capacity_ = 0;
    bool needsCompact_ = false;
    bool freeUnsorted_ = false;
    const Time* clock_ = nullptr;
    bool bound_ = false;
    std::uint32_t ownFrame_ = 0;
    std::uint32_t frame_ = 0;
};

// The running engine's tween manager (added to the engine on first use if it has none).
TweenManager& tweens();

// Sentence-style shorthands for the running engine's manager: tween::to(...),
// tween::scale(...), tween::sequence().
template <class... A> Tween to(A&&... a) {
    return tweens().to(std::forward<A>(a)...);
}
inline Tween move(TweenTarget t, Vec3 end, float d) {
    return tweens().move(t, end, d);
}
inline Tween localMove(TweenTarget t, Vec3 end, float d) {
    return tweens().localMove(t, end, d);
}
inline Tween anchorPos(TweenTarget t, Vec2 end, float d) {
    return tweens().anchorPos(t, end, d);
}
inline Tween anchorPos3D(TweenTarget t, Vec3 end, float d) {
    return tweens().anchorPos3D(t, end, d);
}
inline Tween scale(TweenTarget t, float end, float d) {
    return tweens().scale(t, end, d);
}
inline Tween scale(TweenTarget t, Vec3 end, float d) {
    return tweens().scale(t, end, d);
}
inline Tween rotate(TweenTarget t, Vec3 end, float d) {
    return tweens().rotate(t, end, d);
}
inline Tween localRotate(TweenTarget t, Vec3 end, float d) {
    return tweens().localRotate(t, end, d);
}
inline Sequence sequence() {
    return tweens().sequence();
}
inline int killTweensOf(TweenTarget t, bool complete = false) {
    return tweens().killTweensOf(t, complete);
}

// --------------------------------------------------------------------------- templates

template <class V, class G, class S>
Tween TweenManager::custom(G&& get, S&& set, const V& end, float duration) {
    static_assert(std::is_invocable_v<std::decay_t<G>&>, "a tween getter takes no arguments");
    static_assert(std::is_invocable_v<std::decay_t<S>&, const V&>,
                  "a tween setter takes the value");
    const std::uint32_t i = allocate(detail::kindOf<V>(), detail::Prop::Custom);
    cold(i).getter.emplace([g = std::forward<G>(get)](void* out) mutable {
        *static_cast<V*>(out) = static_cast<V>(g());
    });
    using Set = std::decay_t<S>;
    // Integers give only changes, which the general path tracks; a setter that cannot move
    // stays with it too.
    if constexpr (!std::is_same_v<V, int> && std::is_nothrow_move_constructible_v<Set>)
        putInLane<V>(i, std::forward<S>(set));
    else
        hot(i).setter.emplace(
            [s = std::forward<S>(set)](const void* v) mutable { s(*static_cast<const V*>(v)); });
    return finishCustom<V>(i, end, duration);
}

template <class L> L& TweenManager::laneFor() {
    const void* key = &detail::kLaneKey<L>;
    if (key != lastLaneKey_) {
        auto it = laneByKey_.find(key);
        if (it == laneByKey_.end()) {
            lanes_.push_back(std::make_unique<L>());
            it = laneByKey_.emplace(key, lanes_.back().get()).first;
        }
        lastLaneKey_ = key;
        lastLane_ = it->second;
    }
    return *static_cast<L*>(lastLane_);
}

template <class V, class S> void TweenManager::putInLane(std::uint32_t i, S&& set) {
    auto& lane = laneFor<detail::Lane<V, std::decay_t<S>>>();
    Cold& c = cold(i);
    c.lane = &lane;
    c.row = lane.add(i, std::forward<S>(set));
    // The general path reaches the setter through the lane; the row may move, its number
    // in the cold record follows it.
    hot(i).setter.emplace([lane = c.lane, row = &c.row](const void* v) { lane->apply(*row, v); });
}

template <class V> Tween TweenManager::finishCustom(std::uint32_t i, const V& end, float duration) {
    Hot& h = hot(i);
    h.duration = duration;
    if constexpr (std::is_same_v<V, int>)
        h.v.i[1] = end;
    else
        detail::store(h.v.f[1], end);
    return Tween(this, i, cold(i).generation);
}

template <class R, class A>
Tween TweenManager::to(TweenTarget target, R (Transform::*get)() const, void (Transform::*set)(A),
                       std::type_identity_t<std::decay_t<R>> end, float duration) {
    using V = std::decay_t<R>;
    const Ref<GameObject> object = target.object();
    return custom<V>(
               [object, get]() -> V {
                   GameObject* o = object.get();
                   return o ? (o->transform().*get)() : V{};
               },
               [object, set](const V& v) {
                   if (GameObject* o = object.get())
                       (o->transform().*set)(v);
               },
               end, duration)
        .target(target);
}

template <class C, class R, class A>
requires std::is_base_of_v<Component, C>
    Tween TweenManager::to(const Ref<C>& component, R (C::*get)() const, void (C::*set)(A),
                           std::type_identity_t<std::decay_t<R>> end, float duration) {
    using V = std::decay_t<R>;
    return custom<V>(
               [component, get]() -> V {
                   C* c = component.get();
                   return c ? (c->*get)() : V{};
               },
               [component, set](const V& v) {
                   if (C* c = component.get())
                       (c->*set)(v);
               },
               end, duration)
        .target(TweenTarget(component));
}

template <class Self> Self TweenBuilder<Self>::delay(float seconds) const {
    if (manager_)
        manager_->setDelay(*this, seconds);
    return self();
}
template <class Self> Self TweenBuilder<Self>::loops(int count, LoopType type) const {
    if (manager_)
        manager_->setLoops(*this, count, type);
    return self();
}
template <class Self> Self TweenBuilder<Self>::realtime(bool on) const {
    if (manager_)
        manager_->setRealtime(*this, on);
    return self();
}
template <class Self> Self TweenBuilder<Self>::target(TweenTarget target) const {
    if (manager_)
        manager_->setTarget(*this, target);
    return self();
}
template <class Self> template <class F> Self TweenBuilder<Self>::onStart(F&& f) const {
    if (detail::Callback* c = manager_ ? manager_->callback(*this, 0) : nullptr)
        c->emplace(std::forward<F>(f));
    return self();
}
template <class Self> template <class F> Self TweenBuilder<Self>::onUpdate(F&& f) const {
    if (detail::Callback* c = manager_ ? manager_->callback(*this, 1) : nullptr)
        c->emplace(std::forward<F>(f));
    return self();
}
template <class Self> template <class F> Self TweenBuilder<Self>::onComplete(F&& f) const {
    if (detail::Callback* c = manager_ ? manager_->callback(*this, 2) : nullptr)
        c->emplace(std::forward<F>(f));
    return self();
}

} // namespace engine::tween

#pragma once
// Handles and builders of tweens. A builder is a handle with chainable settings, so a tween
// reads like the sentence that describes it:
//
//   tweens.scale(button, 1.2f, 1.f).loops(-1, LoopType::Yoyo).realtime().onComplete(...);
//
// Settings apply to the pooled record at once; a tween first moves in the frame after the
// one that made it, so everything chained on the creating line takes effect before it moves.
// A handle never owns its tween: it reads as inactive once the tween completed or was
// killed, and stays safe to use (every call is then a no-op).

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine::tween {

// How a repeated tween runs its passes: from the start each time, back and forth, or on
// from where the previous pass ended (each pass adds end - start again).
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// The loop type of `loops(n)` when none is named.
inline constexpr LoopType kDefaultLoopType = LoopType::Restart;

// The scene object a tween animates: kill-by-target finds it through this, and the tween
// dies silently when the object is destroyed. A component stands for its object.
class TweenTarget {
  public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(GameObject& object) : object_(&object) {}
    TweenTarget(GameObject* object) : object_(object) {}
    TweenTarget(const Ref<GameObject>& object) : object_(object) {}
    TweenTarget(Transform& transform) : object_(&transform.gameObject()) {}
    TweenTarget(const Component& component) : object_(&component.gameObject()) {}
    template <class C>
    requires std::is_base_of_v<Component, C> TweenTarget(const Ref<C>& component) {
        if (C* c = component.get())
            object_ = Ref<GameObject>(&c->gameObject());
    }

    const Ref<GameObject>& object() const { return object_; }

  private:
    Ref<GameObject> object_;
};

class TweenHandle {
  public:
    TweenHandle() = default;

    // 0 for an empty handle; otherwise unique for the life of the manager.
    std::uint64_t id() const { return manager_ ? (std::uint64_t(generation_) << 32) | slot_ : 0; }
    // Until it completes or is killed (a tween in its delay is active).
    bool isActive() const;
    // Leaves the current value; with `complete`, jumps to the end value and fires onComplete
    // first (not for endless loops, which have no end: they are only killed). A tween inside a
    // sequence is run by the sequence and cannot be killed on its own.
    void kill(bool complete = false) const;
    void complete() const { kill(true); }

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.id() == b.id(); }

  protected:
    TweenHandle(TweenManager* manager, std::uint32_t slot, std::uint32_t generation)
        : manager_(manager), slot_(slot), generation_(generation) {}

    TweenManager* manager_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;

    friend class TweenManager;
};

// Settings shared by single tweens and sequences; each returns the builder for chaining.
template <class Self> class TweenBuilder : public TweenHandle {
  public:
    TweenBuilder() = default;

    // Seconds before the tween starts (its onStart fires when the delay is over).
    Self delay(float seconds) const;
    // Number of passes, -1 for endless (0 counts as 1). An endless tween never completes.
    Self loops(int count, LoopType type = kDefaultLoopType) const;
    // Advance by real time (ignores the time scale) instead of game time.
    Self realtime(bool on = true) const;
    // The common engines' name for realtime(): "update independently of the time scale".
    Self setUpdate(bool independentUpdate) const { return realtime(independentUpdate); }
    Self target(TweenTarget target) const;

    // Once, when the delay is over and the start value has been read.
    template <class F> Self onStart(F&& f) const;
    // After the value is applied, in every frame the tween moves (not during its delay).
    template <class F> Self onUpdate(F&& f) const;
    // Once, after the final value is applied. Never for an endless loop.
    template <class F> Self onComplete(F&& f) const;

  protected:
    using TweenHandle::TweenHandle;
    Self self() const { return Self(manager_, slot_, generation_); }
};

// One value running from its start to an end.
class Tween : public TweenBuilder<Tween> {
  public:
    Tween() = default;

    Tween ease(Ease ease) const;
    Tween ease(EaseFn curve) const;
    // An explicit start value, instead of the value read when the tween starts. For an
    // integer tween the setter still fires only when the value differs from the current one.
    Tween from(float v) const;
    Tween from(int v) const;
    Tween from(Vec2 v) const;
    Tween from(Vec3 v) const;
    Tween from(Color v) const;

  private:
    using TweenBuilder::TweenBuilder;
    friend class TweenManager;
    friend class TweenBuilder<Tween>;
};

// Tweens placed on one timeline, with one completion callback. Append the tweens on the
// line that makes them (their delay, duration and loops fix their span in the sequence).
// Children run on the sequence's clock; an endless child counts as one pass. A sequence
// loops with restart (yoyo and incremental loop types also restart). Its target is the one
// given, else the first appended child's target.
class Sequence : public TweenBuilder<Sequence> {
  public:
    Sequence() = default;

    // After everything in the sequence so far.
    Sequence append(const TweenHandle& tween) const;
    // Alongside the most recently appended or inserted tween.
    Sequence join(const TweenHandle& tween) const;
    // At `seconds` from the sequence's start.
    Sequence insert(float seconds, const TweenHandle& tween) const;
    // A pause after everything so far.
    Sequence appendInterval(float seconds) const;
    // A pause before everything so far (moves every child later).
    Sequence prependInterval(float seconds) const;

  private:
    using TweenBuilder::TweenBuilder;
    friend class TweenManager;
    friend class TweenBuilder<Sequence>;
};

} // namespace engine::tween

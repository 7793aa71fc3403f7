#pragma once
// The pooled record of one tween, split in a hot part (what the general path reads: 128
// bytes, two cache lines) and a cold part (callbacks, the getter, sequence links, its lane).
// Records sit in fixed blocks that never move, so a callback may create tweens while its own
// record runs. A tween in the middle of a plain pass is run by its lane instead (TweenLane.h),
// which keeps the few numbers that takes side by side with the other tweens of its kind.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/TweenLane.h"

#include <cstdint>
#include <type_traits>

namespace engine::tween::detail {

// What a record's values are.
enum class Kind : std::uint8_t { Float, Int, Vec2, Vec3, Color, Sequence };
// Which transform property a ready-made tween drives (Custom: through its setter).
enum class Prop : std::uint8_t {
    Custom,
    Position,
    LocalPosition,
    Anchored,
    Anchored3D,
    Scale,
    Rotation,
    LocalRotation,
};

namespace flag {
inline constexpr std::uint16_t kStarted = 1 << 0; // onStart fired in this pass of its owner
inline constexpr std::uint16_t kDead = 1 << 1;    // completed or killed; freed next frame
inline constexpr std::uint16_t kRealtime = 1 << 2;
inline constexpr std::uint16_t kNested = 1 << 3; // run by a sequence
inline constexpr std::uint16_t kHasTarget = 1 << 4;
inline constexpr std::uint16_t kHasFrom = 1 << 5;
inline constexpr std::uint16_t kDone = 1 << 6;     // a child finished this pass of its sequence
inline constexpr std::uint16_t kCaptured = 1 << 7; // start value read (once per tween)
inline constexpr std::uint16_t kYoyo = 1 << 8;
inline constexpr std::uint16_t kIncremental = 1 << 9;
inline constexpr std::uint16_t kHasOnUpdate = 1 << 10;
inline constexpr std::uint16_t kFree = 1 << 11;     // back in the free list
inline constexpr std::uint16_t kInLane = 1 << 12;   // its lane runs it (TweenLane.h)
inline constexpr std::uint16_t kListed = 1 << 13;   // in the manager's list of tweens it steps
inline constexpr std::uint16_t kAdvanced = 1 << 14; // its lane already gave it this frame's delta
} // namespace flag

inline constexpr std::uint32_t kNone = 0xffffffffu;
inline constexpr std::size_t kSetterBytes = 40;
inline constexpr std::size_t kCallbackBytes = 48;

using Setter = InlineFunction<kSetterBytes, void(const void*)>;
using Getter = InlineFunction<kCallbackBytes, void(void*)>;
using Callback = InlineFunction<kCallbackBytes, void()>;

struct alignas(64) Hot {
    double elapsed = 0.0; // seconds since the tween could first move, minus its delay
    EaseFn ease = nullptr;
    float duration = 0.f;   // of one pass
    std::uint32_t born = 0; // the frame that made it: it first moves in a later one
    std::int32_t loops = 1; // passes; -1 endless
    std::uint16_t flags = 0;
    Kind kind = Kind::Float;
    Prop prop = Prop::Custom;
    union Values {
        float f[2][4];     // from, to
        std::int64_t i[3]; // from, to, last value given to the setter
    } v{};
    Ref<GameObject> target;
    Setter setter;
};
static_assert(sizeof(Hot) == 128, "the per-frame part of a tween record is two cache lines");

struct Cold {
    std::uint32_t generation = 1;
    float delay = 0.f;
    std::uint32_t parent = kNone;
    std::uint32_t firstChild = kNone;
    std::uint32_t nextSibling = kNone;
    std::int32_t lastPass = 0;  // sequence: the pass its children last ran in
    double at = 0.0;            // child: start within its sequence's pass
    double span = 0.0;          // sequence: length of one pass
    double lastAt = 0.0;        // sequence: start of the last appended child (join goes there)
    LaneBase* lane = nullptr;   // the lane holding its setter, if any
    std::uint32_t row = 0;      // its row there
    std::uint32_t parkedIn = 0; // the frame step it left its lane in, by a change or a kill
    std::uint64_t serial = 0;   // creation order
    Getter getter;
    Callback onStart, onUpdate, onComplete;
};

template <class V> constexpr Kind kindOf() {
    if constexpr (std::is_same_v<V, float>)
        return Kind::Float;
    else if constexpr (std::is_same_v<V, int>)
        return Kind::Int;
    else if constexpr (std::is_same_v<V, Vec2>)
        return Kind::Vec2;
    else if constexpr (std::is_same_v<V, Vec3>)
        return Kind::Vec3;
    else {
        static_assert(std::is_same_v<V, Color>,
                      "a tween runs a float, an int, a Vec2, a Vec3 or a Color");
        return Kind::Color;
    }
}

// A typed value to and from the record's four floats.
template <class V> void store(float out[4], const V& v) {
    if constexpr (std::is_same_v<V, float>)
        out[0] = v;
    else if constexpr (std::is_same_v<V, Vec2>)
        out[0] = v.x, out[1] = v.y;
    else if constexpr (std::is_same_v<V, Vec3>)
        out[0] = v.x, out[1] = v.y, out[2] = v.z;
    else if constexpr (std::is_same_v<V, Color>)
        out[0] = v.r, out[1] = v.g, out[2] = v.b, out[3] = v.a;
}

} // namespace engine::tween::detail

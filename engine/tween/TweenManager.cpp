/*
 * Runs tweens from creation to release on records that live in fixed blocks and are named by slot
 * number. A frame step frees what died, lets the lanes move their running tweens, merges back what
 * the lanes returned, then walks listed_ through stepTop(), which captures, evaluates and
 * completes. order_ holds the top-level records, while listed_ holds those the walk must visit.
 * Calls that change a tween go through resolveToChange(), which first takes it out of its lane.
 * Death is a flag until the next compact(), so callbacks may create or kill tweens while a step
 * still holds references to records.
 */
#include "engine/tween/TweenManager.h"

#include "engine/loop/Engine.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine::tween {

using namespace detail;

namespace {

// The signed difference in (-180, 180] that turns `delta` degrees the short way round.
double shortestDegrees(double delta) {
    // fmod keeps the sign of its input and leaves a value inside (-360, 360), so one correction is
    // enough. 350 becomes -10, -190 becomes 170, and -180 becomes 180 because the lower bound is
    // excluded.
    delta = std::fmod(delta, 360.0);
    if (delta > 180.0)
        delta -= 360.0;
    else if (delta <= -180.0)
        delta += 360.0;
    return delta;
}

// Number of floats a kind uses in each row of v.f. Int and Sequence fall to 0: integers live in
// v.i and a sequence has no value, so the loops and copies that use this count do nothing for
// them.
int componentCount(Kind kind) {
    switch (kind) {
    case Kind::Float:
        return 1;
    case Kind::Vec2:
        return 2;
    case Kind::Vec3:
        return 3;
    case Kind::Color:
        return 4;
    default:
        return 0;
    }
}

// Fills out with the property's current value for begin(), which uses it as the start of a tween
// without a `from`. Its cases must match those of writeProp(), or a tween would start from one
// property and write another. Custom leaves out untouched.
void readProp(const GameObject& object, Prop prop, float out[4]) {
    const Transform& t = object.transform();
    switch (prop) {
    case Prop::Position:
        store(out, t.position());
        break;
    case Prop::LocalPosition:
        store(out, t.localPosition());
        break;
    case Prop::Anchored:
        store(out, t.anchoredPosition());
        break;
    case Prop::Anchored3D:
        store(out, t.anchoredPosition3D());
        break;
    case Prop::Scale:
        store(out, t.localScale());
        break;
    case Prop::Rotation:
        store(out, t.eulerAngles());
        break;
    case Prop::LocalRotation:
        store(out, t.localEulerAngles());
        break;
    case Prop::Custom:
        break;
    }
}

// Shared by both routes to a transform: evaluate() calls it directly and a lane calls it through
// PropWriter. v3 is built before the switch even for a two-component property, so the caller must
// initialize at least v[0] to v[2].
void writeProp(GameObject& object, Prop prop, const float v[4]) {
    Transform& t = object.transform();
    const Vec3 v3(v[0], v[1], v[2]);
    switch (prop) {
    case Prop::Position:
        t.setPosition(v3);
        break;
    case Prop::LocalPosition:
        t.setLocalPosition(v3);
        break;
    case Prop::Anchored:
        t.setAnchoredPosition(Vec2(v[0], v[1]));
        break;
    case Prop::Anchored3D:
        t.setAnchoredPosition3D(v3);
        break;
    case Prop::Scale:
        t.setLocalScale(v3);
        break;
    case Prop::Rotation:
        t.setEulerAngles(v3);
        break;
    case Prop::LocalRotation:
        t.setLocalEulerAngles(v3);
        break;
    case Prop::Custom:
        break;
    }
}

// Pass k of an incremental loop runs from a + k c to a + (k + 1) c, with c = b - a.
float mix(float a, float b, float e, double k) {
    // This blend gives exactly a at e = 0 and exactly b at e = 1 for finite values, which a + (b -
    // a) * e would not guarantee in float.
    if (k == 0.0)
        return a * (1.f - e) + b * e;
    const double c = double(b) - a;
    // Worked in double, as the offset grows with the pass. With a = 2, b = 5 and k = 1 the pass
    // runs from 5 to 8, so e = 0.5 gives 6.5.
    const double from = a + c * k;
    return static_cast<float>(from * (1.0 - e) + (from + c) * e);
}

// The standard heap functions keep the largest element in front; with greater as the order the
// smallest slot number is in front instead. Each push_heap and pop_heap on free_ must use this
// same order.
constexpr auto kLowFirst = std::greater<std::uint32_t>();

// A transform property's setter in a lane: the lane hands it the live target.
template <Prop P> struct PropWriter {
    // The array is cleared first because store() fills just the components V has, while
    // writeProp() reads three of them even for a Vec2.
    template <class V> void operator()(GameObject& object, const V& value) const {
        float v[4] = {0.f, 0.f, 0.f, 0.f};
        store(v, value);
        writeProp(object, P, v);
    }
};

} // namespace

TweenManager::TweenManager() = default;

// Already bound, so frameNow() reads this engine's clock and never looks for a running one. The
// default constructor leaves that lookup to the first use.
TweenManager::TweenManager(Engine& engine) : clock_(&engine.time()), bound_(true) {}

// The pool blocks own every record; their callables are destroyed with them, unfired.
TweenManager::~TweenManager() = default;

TweenManager& tweens() {
    Engine& engine = engine::run();
    if (TweenManager* m = engine.system<TweenManager>())
        return *m;
    return engine.addSystem(std::make_unique<TweenManager>(engine));
}

// --------------------------------------------------------------------------- pool

std::uint32_t TweenManager::frameNow() {
    // Looks for a running engine on each call until one is found, then keeps its clock for good.
    // Until then ownFrame_ stands in, which frameStep() advances.
    if (!bound_) {
        if (Engine* engine = engine::runOrNull()) {
            clock_ = &engine->time();
            bound_ = true;
        }
    }
    return clock_ ? static_cast<std::uint32_t>(clock_->frameCount) : ownFrame_;
}

// Adds one block of records and puts its slots on the free heap. Existing blocks stay where they
// are, so references to Hot and Cold records, and the row pointer a custom setter captures,
// survive growth that a callback causes in the middle of a step.
void TweenManager::grow() {
    const std::uint32_t base = capacity_;
    hotBlocks_.push_back(std::make_unique<Hot[]>(kBlockSize));
    coldBlocks_.push_back(std::make_unique<Cold[]>(kBlockSize));
    capacity_ += kBlockSize;
    // Reserved to the pool's size, so neither list allocates while the pool holds.
    free_.reserve(capacity_);
    order_.reserve(capacity_);
    listed_.reserve(capacity_);
    for (std::uint32_t i = base; i < capacity_; ++i) {
        hot(i).flags = flag::kFree;
        free_.push_back(i);
        std::push_heap(free_.begin(), free_.end(), kLowFirst);
    }
}

void TweenManager::reserve(std::size_t records) {
    while (capacity_ < records)
        grow();
}

// Takes a slot and resets the fields a new tween relies on. Callables and generation are not
// touched here: release() has emptied the former and advanced the latter. The record enters both
// order_ and listed_, so even a tween that has a lane starts on the general path.
std::uint32_t TweenManager::allocate(Kind kind, Prop prop) {
    if (free_.empty())
        grow();
    // Lowest free slot first: tweens started together sit together in memory.
    std::pop_heap(free_.begin(), free_.end(), kLowFirst);
    const std::uint32_t i = free_.back();
    free_.pop_back();

    Hot& h = hot(i);
    h.elapsed = 0.0;
    h.ease = easeFunction(kDefaultEase);
    h.duration = 0.f;
    // The frame of creation, which frameStep() compares with its own so that a tween does not move
    // in the frame that made it.
    h.born = frameNow();
    h.loops = 1;
    h.flags = flag::kListed;
    h.kind = kind;
    h.prop = prop;
    h.v = {};
    h.target.reset();
    Cold& c = cold(i);
    c.delay = 0.f;
    c.parent = c.firstChild = c.nextSibling = kNone;
    c.lastPass = 0;
    c.at = c.span = c.lastAt = 0.0;
    c.lane = nullptr;
    c.row = 0;
    // frameStep() raises step_ before it uses it, so the first step is 1 and 0 means not parked.
    c.parkedIn = 0;
    // Serials rise with creation and are not reused with the slot, so they give the creation order
    // that slot numbers cannot give. rejoin() sorts by them.
    c.serial = ++serial_;
    order_.push_back(i);
    listed_.push_back(i);
    return i;
}

// Reserves a row in the lane for this value type and setter. The row does not move the tween yet:
// that begins when runInLane() calls run() on it.
template <class V, Prop P> void TweenManager::putPropInLane(std::uint32_t i) {
    auto& lane = laneFor<Lane<V, PropWriter<P>>>();
    Cold& c = cold(i);
    c.lane = &lane;
    c.row = lane.add(i, PropWriter<P>{});
}

// Turns the run-time property into the template argument its lane type needs. The value type named
// here must agree with the Kind the public method passes to transformTween().
void TweenManager::putPropInLane(std::uint32_t i, Prop prop) {
    switch (prop) {
    case Prop::Position:
        return putPropInLane<Vec3, Prop::Position>(i);
    case Prop::LocalPosition:
        return putPropInLane<Vec3, Prop::LocalPosition>(i);
    case Prop::Anchored:
        return putPropInLane<Vec2, Prop::Anchored>(i);
    case Prop::Anchored3D:
        return putPropInLane<Vec3, Prop::Anchored3D>(i);
    case Prop::Scale:
        return putPropInLane<Vec3, Prop::Scale>(i);
    case Prop::Rotation:
        return putPropInLane<Vec3, Prop::Rotation>(i);
    case Prop::LocalRotation:
        return putPropInLane<Vec3, Prop::LocalRotation>(i);
    case Prop::Custom:
        return;
    }
}

// Stops the lane's row and takes its clock back into h.elapsed, so the change that follows acts on
// the true time. Does nothing for a tween that is not running in a lane.
void TweenManager::park(std::uint32_t i) {
    Hot& h = hot(i);
    if (!(h.flags & flag::kInLane))
        return;
    Cold& c = cold(i);
    h.elapsed = c.lane->stop(c.row);
    h.flags &= ~flag::kInLane;
    if (inFrame_)
        c.parkedIn = step_; // it moved (or lost its move) in its lane this frame
    // A tween that entered its lane since the last compact() still has its old entry in listed_.
    // The flag shows this and prevents a second entry, which would step the tween twice in a
    // frame. While the lanes run it goes to leavers_, otherwise to rejoin_.
    if (!(h.flags & flag::kListed)) {
        h.flags |= flag::kListed;
        (inLanes_ ? leavers_ : rejoin_).push_back(i);
    }
}

// Called by a lane that gives a tween back by itself. kAdvanced records that elapsed already
// contains this frame's delta, so the walk evaluates the tween without adding it again. A parked
// tween differs: it waits for the next frame.
void TweenManager::leave(std::uint32_t slot, double elapsed) {
    Hot& h = hot(slot);
    h.elapsed = elapsed;
    h.flags = static_cast<std::uint16_t>((h.flags & ~flag::kInLane) | flag::kAdvanced);
    if (!(h.flags & flag::kListed)) {
        h.flags |= flag::kListed;
        leavers_.push_back(slot);
    }
}

void TweenManager::rowMoved(std::uint32_t slot, std::uint32_t row) {
    cold(slot).row = row;
}

// Called after stepTop(), so the first value, the start capture and onStart have been handled on
// the general path. A lane takes a started tween with one pass, a positive duration and no
// onUpdate; anything else stays in the walk. Integer tweens and sequences have no lane and return
// at once.
void TweenManager::runInLane(std::uint32_t i) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    constexpr std::uint16_t kNot =
        flag::kDead | flag::kNested | flag::kFree | flag::kHasOnUpdate | flag::kInLane;
    if (!c.lane || (h.flags & kNot) || !(h.flags & flag::kStarted) || h.loops != 1 ||
        !(h.duration > 0.f))
        return;
    const bool targeted = h.flags & flag::kHasTarget;
    // The lane receives the clock, curve, duration, time source and both end values as they are
    // now. That is why later changes to the record must park the tween first.
    c.lane->run(c.row, LaneStart{h.elapsed, h.ease, h.duration, (h.flags & flag::kRealtime) != 0,
                                 h.v.f[0], h.v.f[1], targeted ? &h.target : nullptr});
    h.flags |= flag::kInLane;
    needsCompact_ = true; // its entry in the general path's list goes
}

// Lists what lanes handed back, in creation order among the listed.
void TweenManager::rejoin() {
    // Tweens parked outside the lane pass since the last merge join those handed back in this
    // step, so one sort and one merge serve both.
    leavers_.insert(leavers_.end(), rejoin_.begin(), rejoin_.end());
    rejoin_.clear();
    if (leavers_.empty())
        return;
    const auto bySerial = [this](std::uint32_t a, std::uint32_t b) {
        return cold(a).serial < cold(b).serial;
    };
    std::sort(leavers_.begin(), leavers_.end(), bySerial);
    const auto mid = static_cast<std::ptrdiff_t>(listed_.size());
    listed_.insert(listed_.end(), leavers_.begin(), leavers_.end());
    // Both halves are already in serial order, as listed_ grows by newest serial. With 2, 5, 9
    // listed and 7, 3 handed back, the result is 2, 3, 5, 7, 9. Appending alone would let an older
    // tween run its callbacks after newer ones.
    std::inplace_merge(listed_.begin(), listed_.begin() + mid, listed_.end(), bySerial);
    leavers_.clear();
}

// Flags the record and, for a sequence, its children, but frees nothing. Handles stop resolving at
// once, while the callables stay intact until compact(), so a callback may kill the very tween
// that is calling it.
void TweenManager::markDead(std::uint32_t i) {
    Hot& h = hot(i);
    h.flags |= flag::kDead;
    needsCompact_ = true;
    if (h.kind == Kind::Sequence)
        for (std::uint32_t ch = cold(i).firstChild; ch != kNone; ch = cold(ch).nextSibling)
            hot(ch).flags |= flag::kDead;
}

// Returns a dead record to the pool, children first, since a sequence owns them and compact() does
// not release them on its own. Its lane row is dropped and its callables are destroyed here, so
// whatever they captured is let go.
void TweenManager::release(std::uint32_t i) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    if (h.kind == Kind::Sequence) {
        for (std::uint32_t ch = c.firstChild; ch != kNone;) {
            // Read before the release, so the walk does not depend on a record that is already on
            // the free heap.
            const std::uint32_t next = cold(ch).nextSibling;
            release(ch);
            ch = next;
        }
    }
    if (c.lane) {
        c.lane->drop(c.row);
        c.lane = nullptr;
    }
    h.setter.reset();
    c.getter.reset();
    c.onStart.reset();
    c.onUpdate.reset();
    c.onComplete.reset();
    h.target.reset();
    h.flags = flag::kFree;
    // A new generation makes every handle to the old tween fail in resolve() once the slot is
    // reused. Zero is skipped when the counter wraps.
    if (++c.generation == 0)
        c.generation = 1;
    free_.push_back(i);
    std::push_heap(free_.begin(), free_.end(), kLowFirst);
}

// Frees what died since the last frame. Records are freed only here, at the start of a
// frame step, so no callback is running on a record that is being reset.
void TweenManager::compact() {
    if (!needsCompact_)
        return;
    needsCompact_ = false;
    // The lists first, while what is about to be freed still reads as dead.
    constexpr std::uint16_t kGone = flag::kDead | flag::kNested | flag::kFree;
    std::erase_if(listed_, [this](std::uint32_t i) {
        Hot& h = hot(i);
        if (h.flags & kGone)
            return true;
        if (!(h.flags & flag::kInLane))
            return false;
        // Running lane tweens lose their entry and their kListed flag together. The flag must
        // match the list, as park() and leave() add an entry just when it is clear.
        h.flags &= ~flag::kListed;
        return true;
    });
    // A tween can be parked and then killed before it is listed again. If its slot stayed here, it
    // could be listed a second time after the slot is reused.
    std::erase_if(rejoin_, [this](std::uint32_t i) { return (hot(i).flags & kGone) != 0; });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < order_.size(); ++k) {
        const std::uint32_t i = order_[k];
        const std::uint16_t f = hot(i).flags;
        // Nested children leave the top-level order without being released; from here on they are
        // reached through their sequence's child links.
        if (f & (flag::kNested | flag::kFree))
            continue;
        if (f & flag::kDead) {
            release(i);
            continue;
        }
        order_[kept++] = i;
    }
    order_.resize(kept);
    // Runs after all releases, so the rows they drop are still numbered as the records have them.
    // Rows that shift are reported to rowMoved(), which corrects the cold record.
    for (const auto& lane : lanes_)
        lane->closeUp(*this);
}

// Four checks make a handle live: its manager, a slot within the pool, the same generation, and a
// record neither dead nor free. The range test must come before cold(i) is read. Children of a
// sequence still resolve.
std::uint32_t TweenManager::resolve(const TweenHandle& handle) const {
    const std::uint32_t i = handle.slot_;
    if (handle.manager_ != this || i >= capacity_ || cold(i).generation != handle.generation_)
        return kNone;
    return (hot(i).flags & (flag::kDead | flag::kFree)) ? kNone : i;
}

std::uint32_t TweenManager::resolveToChange(const TweenHandle& handle) {
    const std::uint32_t i = resolve(handle);
    if (i != kNone && (hot(i).flags & flag::kInLane))
        park(i);
    return i;
}

// As this goes through resolveToChange(), even fetching the pointer parks the tween. The next walk
// may return it to its lane.
TweenManager::Hot* TweenManager::hotOf(const TweenHandle& handle) {
    const std::uint32_t i = resolveToChange(handle);
    return i == kNone ? nullptr : &hot(i);
}

TweenManager::Cold* TweenManager::coldOf(const TweenHandle& handle) {
    const std::uint32_t i = resolveToChange(handle);
    return i == kNone ? nullptr : &cold(i);
}

// --------------------------------------------------------------------------- creation

Tween TweenManager::transformTween(TweenTarget target, Prop prop, Kind kind, const float* end,
                                   float duration) {
    const std::uint32_t i = allocate(kind, prop);
    Hot& h = hot(i);
    h.duration = duration;
    std::copy(end, end + componentCount(kind), h.v.f[1]);
    if (target.object()) {
        h.target = target.object();
        h.flags |= flag::kHasTarget;
        putPropInLane(i, prop);
    } else {
        markDead(i); // nothing to animate: the handle reads as inactive at once
    }
    return Tween(this, i, cold(i).generation);
}

Tween TweenManager::move(TweenTarget target, Vec3 end, float duration) {
    const float v[3] = {end.x, end.y, end.z};
    return transformTween(target, Prop::Position, Kind::Vec3, v, duration);
}

Tween TweenManager::localMove(TweenTarget target, Vec3 end, float duration) {
    const float v[3] = {end.x, end.y, end.z};
    return transformTween(target, Prop::LocalPosition, Kind::Vec3, v, duration);
}

Tween TweenManager::anchorPos(TweenTarget target, Vec2 end, float duration) {
    const float v[2] = {end.x, end.y};
    return transformTween(target, Prop::Anchored, Kind::Vec2, v, duration);
}

Tween TweenManager::anchorPos3D(TweenTarget target, Vec3 end, float duration) {
    const float v[3] = {end.x, end.y, end.z};
    return transformTween(target, Prop::Anchored3D, Kind::Vec3, v, duration);
}

Tween TweenManager::scale(TweenTarget target, float end, float duration) {
    return scale(target, Vec3(end), duration);
}

Tween TweenManager::scale(TweenTarget target, Vec3 end, float duration) {
    const float v[3] = {end.x, end.y, end.z};
    return transformTween(target, Prop::Scale, Kind::Vec3, v, duration);
}

Tween TweenManager::rotate(TweenTarget target, Vec3 eulerDegrees, float duration) {
    const float v[3] = {eulerDegrees.x, eulerDegrees.y, eulerDegrees.z};
    return transformTween(target, Prop::Rotation, Kind::Vec3, v, duration);
}

Tween TweenManager::localRotate(TweenTarget target, Vec3 eulerDegrees, float duration) {
    const float v[3] = {eulerDegrees.x, eulerDegrees.y, eulerDegrees.z};
    return transformTween(target, Prop::LocalRotation, Kind::Vec3, v, duration);
}

Sequence TweenManager::sequence() {
    const std::uint32_t i = allocate(Kind::Sequence, Prop::Custom);
    hot(i).ease = easeFunction(Ease::Linear);
    return Sequence(this, i, cold(i).generation);
}

// --------------------------------------------------------------------------- builders

void TweenManager::setDelay(const TweenHandle& handle, float seconds) {
    Hot* h = hotOf(handle);
    if (!h)
        return;
    Cold& c = *coldOf(handle);
    seconds = std::max(0.f, seconds);
    // The delay is kept as negative elapsed time, so counting it down needs no extra state. A new
    // tween with a delay of 0.5 stands at -0.5; changing that to 2 adds 0.5 - 2 and gives -2. Time
    // already waited is kept.
    h->elapsed += double(c.delay) - double(seconds);
    c.delay = seconds;
}

void TweenManager::setLoops(const TweenHandle& handle, int count, LoopType type) {
    Hot* h = hotOf(handle);
    if (!h)
        return;
    // Any negative count becomes -1, which means endless, and 0 becomes 1. Later code can thus
    // test loops < 0 and otherwise rely on at least one pass.
    h->loops = count < 0 ? -1 : std::max(1, count);
    h->flags &= ~(flag::kYoyo | flag::kIncremental);
    if (h->kind == Kind::Sequence)
        return; // sequences restart
    if (type == LoopType::Yoyo)
        h->flags |= flag::kYoyo;
    if (type == LoopType::Incremental)
        h->flags |= flag::kIncremental;
}

void TweenManager::setRealtime(const TweenHandle& handle, bool on) {
    if (Hot* h = hotOf(handle))
        h->flags = on ? (h->flags | flag::kRealtime) : (h->flags & ~flag::kRealtime);
}

void TweenManager::setTarget(const TweenHandle& handle, const TweenTarget& target) {
    Hot* h = hotOf(handle);
    if (!h)
        return;
    // Without an object kHasTarget is cleared as well. Otherwise stepTop() would take the empty
    // reference for a destroyed target and end the tween.
    h->target = target.object();
    h->flags = h->target ? (h->flags | flag::kHasTarget) : (h->flags & ~flag::kHasTarget);
}

void TweenManager::setEase(const TweenHandle& handle, EaseFn curve) {
    if (Hot* h = hotOf(handle))
        h->ease = curve;
}

void TweenManager::setFrom(const TweenHandle& handle, const float* v, int count, bool isInt,
                           int iv) {
    Hot* h = hotOf(handle);
    if (!h)
        return;
    const int n = componentCount(h->kind);
    switch (h->kind) {
    case Kind::Int:
        h->v.i[0] = isInt ? iv : std::llround(v[0]);
        break;
    case Kind::Sequence:
        return;
    default:
        // An exact match is copied and a single number fills all components, so 0.5 on a Vec3
        // becomes (0.5, 0.5, 0.5). A color takes no single number. On a mismatch kHasFrom stays
        // unset and the start is read at begin() instead.
        if (count == n)
            std::copy(v, v + n, h->v.f[0]);
        else if (count == 1 && h->kind != Kind::Color)
            std::fill(h->v.f[0], h->v.f[0] + n, v[0]);
        else
            return; // a start of another shape than the tween's value
    }
    h->flags |= flag::kHasFrom;
}

// Gives the builder the slot to fill: 0 for onStart, 1 for onUpdate, anything else for onComplete.
// Null means the handle is no longer live. Asking for onUpdate also sets the flag that makes the
// steps call it and keeps the tween out of its lane.
Callback* TweenManager::callback(const TweenHandle& handle, int which) {
    Cold* c = coldOf(handle);
    if (!c)
        return nullptr;
    if (which == 1)
        hotOf(handle)->flags |= flag::kHasOnUpdate;
    return which == 0 ? &c->onStart : which == 1 ? &c->onUpdate : &c->onComplete;
}

void TweenManager::addChild(const TweenHandle& seqHandle, const TweenHandle& child, int where,
                            double at) {
    const std::uint32_t s = resolveToChange(seqHandle), ch = resolveToChange(child);
    if (s == kNone || ch == kNone || s == ch)
        return;
    Hot& sh = hot(s);
    Hot& h = hot(ch);
    if (sh.kind != Kind::Sequence || h.kind == Kind::Sequence || (h.flags & flag::kNested))
        return;
    Cold& sc = cold(s);
    Cold& c = cold(ch);
    // Mode 0 appends at the current end, 1 joins the child added last, and any other uses the
    // given time, not below 0. Appending 1 s, joining 2 s, then appending 1 s with a 0.5 s delay
    // gives starts 0, 0 and 2 and a span of 3.5.
    const double start = where == 0 ? sc.span : where == 1 ? sc.lastAt : std::max(0.0, at);
    // An endless child would give the sequence no finite span, so it is cut to one pass.
    if (h.loops < 0)
        h.loops = 1;
    h.flags |= flag::kNested;
    needsCompact_ = true; // leaves the top-level list
    c.parent = s;
    c.at = start;
    sc.span = std::max(sc.span, start + c.delay + double(h.duration) * h.loops);
    sc.lastAt = start;
    sh.duration = static_cast<float>(sc.span);
    // Children run in order of their start (insertion order among equal starts).
    std::uint32_t* link = &sc.firstChild;
    // Stepping past equal starts puts the new child after them, which keeps insertion order. The
    // link pointer lets the head of the list and its middle be handled alike.
    while (*link != kNone && cold(*link).at <= start)
        link = &cold(*link).nextSibling;
    c.nextSibling = *link;
    *link = ch;
    // The first targeted child lends its object to a sequence without one. killTweensOf() and
    // isTweening() then find the sequence through that object, and stepTop() ends the whole
    // sequence when it is destroyed.
    if (!(sh.flags & flag::kHasTarget) && (h.flags & flag::kHasTarget)) {
        sh.target = h.target;
        sh.flags |= flag::kHasTarget;
    }
}

void TweenManager::addInterval(const TweenHandle& seqHandle, double seconds, bool before) {
    // Plain resolve() is enough, since a sequence never runs in a lane.
    const std::uint32_t s = resolve(seqHandle);
    if (s == kNone || hot(s).kind != Kind::Sequence)
        return;
    seconds = std::max(0.0, seconds);
    Cold& sc = cold(s);
    // Putting the pause in front moves every child later by the same amount, so their order holds.
    // Children at 0 and 1 with 0.5 in front start at 0.5 and 1.5; lastAt moves too, so a later
    // join still meets its partner.
    if (before) {
        for (std::uint32_t ch = sc.firstChild; ch != kNone; ch = cold(ch).nextSibling)
            cold(ch).at += seconds;
        sc.lastAt += seconds;
    }
    sc.span += seconds;
    hot(s).duration = static_cast<float>(sc.span);
}

// --------------------------------------------------------------------------- running

void TweenManager::frameStep(float gameDelta, float realDelta) {
    // Called for its side effect: it may bind the engine's clock, which the next line then uses.
    // With no clock, ownFrame_ counts the steps.
    frameNow();
    frame_ = clock_ ? static_cast<std::uint32_t>(clock_->frameCount) : ++ownFrame_;
    ++step_;
    compact();
    const double game = gameDelta, real = realDelta;
    inFrame_ = inLanes_ = true;
    // By index: a setter may start a tween of a kind that has no lane yet.
    for (std::size_t l = 0; l < lanes_.size(); ++l)
        lanes_[l]->step(game, real, *this);
    inLanes_ = false;
    // Must come before the walk, so tweens that reached their end in a lane are stepped, and their
    // onComplete fired, in this same frame.
    rejoin();
    // Tweens made by callbacks during the walk land past `n`, and move from the next frame.
    const std::size_t n = listed_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = listed_[k];
        Hot& h = hot(i);
        // The list may hold entries that died, were nested or entered a lane since compact(), so
        // each is tested again here.
        if ((h.flags & (flag::kDead | flag::kNested | flag::kFree | flag::kInLane)) ||
            h.born == frame_)
            continue;
        if (h.flags & flag::kAdvanced) {
            h.flags &= ~flag::kAdvanced; // its lane gave it this frame's delta, then its end
        } else {
            // Parked during this step: its lane has already dealt with it for this frame, so
            // adding the delta here would count the frame twice.
            if (cold(i).parkedIn == step_)
                continue;
            h.elapsed += (h.flags & flag::kRealtime) ? real : game;
            // The slack lets a delay end in the frame where the summed deltas fall short of zero
            // by no more than rounding error.
            if (h.elapsed + kSlack < 0.0)
                continue; // still in its delay
        }
        stepTop(i);
        runInLane(i);
    }
    inFrame_ = false;
}

// Moves one top-level record whose delay is over. A lost target ends it without onComplete, before
// anything is read or written. The dead flag is tested after onStart and onUpdate because either
// may kill the tween.
void TweenManager::stepTop(std::uint32_t i) {
    Hot& h = hot(i);
    GameObject* object = nullptr;
    if (h.flags & flag::kHasTarget) {
        object = h.target.get();
        if (!object)
            return markDead(i);
    }
    if (h.kind == Kind::Sequence)
        return stepSequence(i);
    if (!(h.flags & flag::kStarted)) {
        begin(i, object);
        if (h.flags & flag::kDead)
            return;
    }
    const bool done = evaluate(h, h.elapsed, object);
    if (h.flags & flag::kHasOnUpdate) {
        cold(i).onUpdate();
        if (h.flags & flag::kDead)
            return;
    }
    if (done) {
        // Marked dead before onComplete runs, so a kill from inside the callback finds nothing to
        // do and the callback cannot fire twice.
        markDead(i);
        if (Callback& cb = cold(i).onComplete)
            cb();
    }
}

void TweenManager::begin(std::uint32_t i, GameObject* object) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    // The capture happens once in a record's life. When a looping sequence starts a child again,
    // onStart fires again but the start value is kept, so each pass repeats the same motion.
    if (!(h.flags & flag::kCaptured)) {
        h.flags |= flag::kCaptured;
        const bool hasFrom = h.flags & flag::kHasFrom;
        if (h.kind == Kind::Int) {
            int current = 0;
            if (c.getter)
                c.getter(&current);
            // Element 2 holds the value the setter is taken to have. Seeding it with the current
            // value means the setter first hears a number that differs from it.
            h.v.i[2] = current;
            if (!hasFrom)
                h.v.i[0] = current;
        } else if (!hasFrom && h.prop != Prop::Custom) {
            if (object)
                readProp(*object, h.prop, h.v.f[0]);
        } else if (!hasFrom && c.getter) {
            switch (h.kind) {
            case Kind::Float:
                c.getter(h.v.f[0]);
                break;
            case Kind::Vec2: {
                Vec2 v{};
                c.getter(&v);
                store(h.v.f[0], v);
                break;
            }
            case Kind::Vec3: {
                Vec3 v{};
                c.getter(&v);
                store(h.v.f[0], v);
                break;
            }
            case Kind::Color: {
                Color v{};
                c.getter(&v);
                store(h.v.f[0], v);
                break;
            }
            default:
                break;
            }
        }
        if (h.prop == Prop::Rotation || h.prop == Prop::LocalRotation) {
            for (int k = 0; k < 3; ++k)
                h.v.f[1][k] = static_cast<float>(
                    h.v.f[0][k] + shortestDegrees(double(h.v.f[1][k]) - h.v.f[0][k]));
        }
    }
    // Set before onStart, so completing the tween from inside that callback does not make finish()
    // begin it again.
    h.flags |= flag::kStarted;
    if (c.onStart)
        c.onStart();
}

// Applies the value at `pos` seconds past the delay; true once the last pass is over.
bool TweenManager::evaluate(Hot& h, double pos, GameObject* object) {
    std::int64_t pass = 0;
    float t = 1.f;
    bool done = false;
    if (h.duration > 0.f) {
        const double perSecond = 1.0 / h.duration;
        const double p = pos * perSecond;
        // Pass and end are judged with the slack added, but progress within the pass uses p
        // without it. Near a boundary p can lie just below the pass number, which is why t is
        // clamped at 0.
        const double late = (pos + kSlack) * perSecond;
        if (h.loops >= 0 && late >= h.loops) {
            done = true;
            pass = h.loops - 1;
        } else {
            // With a duration of 2 and 3 loops, 3.5 seconds gives p = 1.75: pass 1 at t = 0.75. A
            // yoyo plays odd passes backwards, so t turns into 0.25.
            pass = static_cast<std::int64_t>(std::max(0.0, late));
            t = static_cast<float>(std::clamp(p - static_cast<double>(pass), 0.0, 1.0));
        }
    } else {
        // With no duration t stays 1 and the end is applied at once. A counted tween is done on
        // its last pass; an endless one never is.
        done = h.loops >= 0;
        pass = h.loops > 0 ? h.loops - 1 : 0;
    }
    if ((h.flags & flag::kYoyo) && (pass & 1))
        t = 1.f - t;
    // The curve is asked only strictly between the ends, so a pass starts and stops on its exact
    // values whatever the curve returns there.
    const float e = t <= 0.f ? 0.f : t >= 1.f ? 1.f : h.ease(t);
    const double k = (h.flags & flag::kIncremental) ? static_cast<double>(pass) : 0.0;

    if (h.kind == Kind::Float && h.prop == Prop::Custom) {
        const float v = mix(h.v.f[0][0], h.v.f[1][0], e, k);
        h.setter(&v);
        return done;
    }
    if (h.kind == Kind::Int) {
        double a = static_cast<double>(h.v.i[0]), b = static_cast<double>(h.v.i[1]);
        if (k != 0.0) {
            const double c = b - a;
            // Shifts both ends by whole passes: 0 to 3 becomes 3 to 6 at k = 1, and e = 0.5 then
            // gives 4.5, rounded to 5.
            a += c * k;
            b = a + c;
        }
        // Rounded half away from zero; the setter hears only changes.
        const std::int64_t r = std::llround(a * (1.0 - e) + b * e);
        if (r != h.v.i[2]) {
            h.v.i[2] = r;
            const int v = static_cast<int>(r);
            h.setter(&v);
        }
        return done;
    }
    float v[4] = {0.f, 0.f, 0.f, 0.f};
    const int n = componentCount(h.kind);
    for (int j = 0; j < n; ++j)
        v[j] = mix(h.v.f[0][j], h.v.f[1][j], e, k);
    if (h.prop != Prop::Custom) {
        if (object)
            writeProp(*object, h.prop, v);
        return done;
    }
    switch (h.kind) {
    case Kind::Vec2: {
        const Vec2 x(v[0], v[1]);
        h.setter(&x);
        break;
    }
    case Kind::Vec3: {
        const Vec3 x(v[0], v[1], v[2]);
        h.setter(&x);
        break;
    }
    case Kind::Color: {
        const Color x{v[0], v[1], v[2], v[3]};
        h.setter(&x);
        break;
    }
    default:
        break;
    }
    return done;
}

// A sequence keeps one clock and turns it into a pass number and a local time for its children.
// With a span of 2 and 3 loops, 4.5 seconds is pass 2 at local time 0.5. When done, local is the
// full span, so each child can reach its end.
void TweenManager::stepSequence(std::uint32_t i) {
    Hot& h = hot(i);
    Cold& c = cold(i);
    if (!(h.flags & flag::kStarted)) {
        h.flags |= flag::kStarted | flag::kCaptured;
        if (c.onStart)
            c.onStart();
        if (h.flags & flag::kDead)
            return;
    }
    bool done = false;
    std::int64_t pass = 0;
    double local = 0.0;
    if (c.span > 0.0) {
        const double late = (h.elapsed + kSlack) / c.span;
        if (h.loops >= 0 && late >= h.loops) {
            done = true;
            pass = h.loops - 1;
            local = c.span;
        } else {
            pass = static_cast<std::int64_t>(std::max(0.0, late));
            local = std::max(0.0, h.elapsed - static_cast<double>(pass) * c.span);
        }
    } else {
        done = h.loops >= 0;
    }
    if (pass != c.lastPass) {
        // Finish the pass the last frame was in, then rewind the children for this one.
        runChildren(i, c.span);
        if (h.flags & flag::kDead)
            return;
        resetChildren(i);
        c.lastPass = static_cast<std::int32_t>(pass);
    }
    runChildren(i, local);
    if (h.flags & flag::kDead)
        return;
    if (h.flags & flag::kHasOnUpdate) {
        c.onUpdate();
        if (h.flags & flag::kDead)
            return;
    }
    if (done) {
        markDead(i);
        if (c.onComplete)
            c.onComplete();
    }
}

void TweenManager::runChildren(std::uint32_t seq, double local) {
    for (std::uint32_t ch = cold(seq).firstChild; ch != kNone; ch = cold(ch).nextSibling) {
        if (hot(seq).flags & flag::kDead)
            return; // a callback killed the sequence
        Hot& h = hot(ch);
        Cold& c = cold(ch);
        if (h.flags & (flag::kDone | flag::kDead))
            continue;
        // A child's time comes from the sequence, not from its own elapsed field: at local time 3,
        // a child at 2 with a delay of 0.5 stands at 0.5. The sequence's choice of game or real
        // time therefore governs its children.
        const double pos = local - c.at - c.delay;
        if (pos + kSlack < 0.0)
            continue;
        GameObject* object = nullptr;
        if (h.flags & flag::kHasTarget) {
            object = h.target.get();
            if (!object) { // its object is gone: this child stops, the sequence goes on
                h.flags |= flag::kDead;
                continue;
            }
        }
        if (!(h.flags & flag::kStarted)) {
            begin(ch, object);
            if (h.flags & flag::kDead)
                continue;
        }
        const bool done = evaluate(h, pos, object);
        if (h.flags & flag::kHasOnUpdate)
            c.onUpdate();
        if (done) {
            // A finished child is left alone for the rest of the pass, so its setter and
            // onComplete do not run again each frame.
            h.flags |= flag::kDone;
            if (c.onComplete)
                c.onComplete();
        }
    }
}

void TweenManager::resetChildren(std::uint32_t seq) {
    // Clears progress but keeps kCaptured and kDead: start values are reused, and a child whose
    // object is gone stays stopped in later passes.
    for (std::uint32_t ch = cold(seq).firstChild; ch != kNone; ch = cold(ch).nextSibling)
        hot(ch).flags &= ~(flag::kStarted | flag::kDone);
}

// Jumps to the end now: the final value, then onComplete (an endless loop is only killed).
void TweenManager::finish(std::uint32_t i) {
    Hot& h = hot(i);
    if (h.loops < 0)
        return markDead(i);
    GameObject* object = nullptr;
    if (h.flags & flag::kHasTarget) {
        object = h.target.get();
        if (!object)
            return markDead(i);
    }
    if (h.kind == Kind::Sequence) {
        // The clock is put at the end of the last pass and the normal step does the rest, so
        // children still fire their callbacks and the sequence its onComplete.
        h.elapsed = cold(i).span * h.loops;
        h.flags &= ~flag::kHasOnUpdate; // the jump is not a frame of the sequence
        return stepSequence(i);
    }
    if (!(h.flags & flag::kStarted)) {
        // A tween completed before its first move still captures its start and fires onStart,
        // which may itself kill it.
        begin(i, object);
        if (h.flags & flag::kDead)
            return;
    }
    // The total time makes evaluate() choose the last pass, so yoyo and incremental loops end
    // where a full run would: two yoyo passes finish back on the start value.
    h.elapsed = double(h.duration) * h.loops;
    evaluate(h, h.elapsed, object);
    markDead(i);
    if (Callback& cb = cold(i).onComplete)
        cb();
}

void TweenManager::kill(std::uint32_t i, bool complete) {
    const std::uint16_t f = hot(i).flags;
    // A nested tween cannot be killed by itself here, as its sequence owns it. Records already
    // dead are left alone, which makes repeated kills harmless.
    if (f & (flag::kDead | flag::kNested | flag::kFree))
        return;
    // First, so the lane stops moving the tween before it is finished or marked dead.
    park(i);
    if (complete)
        finish(i);
    else
        markDead(i);
}

// --------------------------------------------------------------------------- control

int TweenManager::killTweensOf(TweenTarget target, bool complete) {
    const GameObject* object = target.object().get();
    // An empty target must return early: a tween whose object was destroyed also yields null and
    // would otherwise match it. isTweening() returns early for the same reason.
    if (!object)
        return 0;
    int count = 0;
    // Only what exists now: a completion callback may start a new tween on the same object.
    const std::size_t n = order_.size();
    // Indexed because a completion callback may append to order_, which could invalidate
    // iterators. Nothing is removed during the loop, since erasing is left to compact().
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        const Hot& h = hot(i);
        if ((h.flags & (flag::kDead | flag::kNested | flag::kFree)) ||
            !(h.flags & flag::kHasTarget))
            continue;
        if (h.target.get() != object)
            continue;
        ++count;
        kill(i, complete);
    }
    return count;
}

int TweenManager::killAll(bool complete) {
    int count = 0;
    const std::size_t n = order_.size();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = order_[k];
        if (hot(i).flags & (flag::kDead | flag::kNested | flag::kFree))
            continue;
        ++count;
        kill(i, complete);
    }
    return count;
}

bool TweenManager::isTweening(TweenTarget target) const {
    const GameObject* object = target.object().get();
    if (!object)
        return false;
    for (const std::uint32_t i : order_) {
        const Hot& h = hot(i);
        if (!(h.flags & (flag::kDead | flag::kNested | flag::kFree)) &&
            (h.flags & flag::kHasTarget) && h.target.get() == object)
            return true;
    }
    return false;
}

std::size_t TweenManager::activeCount() const {
    std::size_t n = 0;
    // Counts over order_ and not listed_, because tweens running in lanes have no entry in the
    // latter. The flags are tested since dead and newly nested records stay in the list until the
    // next step.
    for (const std::uint32_t i : order_)
        if (!(hot(i).flags & (flag::kDead | flag::kNested | flag::kFree)))
            ++n;
    return n;
}

} // namespace engine::tween

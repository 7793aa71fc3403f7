#include "engine/physics/PhysicsWorld.h"

#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsGround.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine::physics {

namespace {

// The lower id fills the high 32 bits, so argument order does not matter: ids 7 and 3 both ways
// give (3 << 32) | 7. Sorting by key thus orders contacts by lower id, then by higher id.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// The trigger side of a contact goes first; between two triggers, the lower id.
bool aGoesFirst(const Collider& a, const Collider& b) {
    // Callers pass the lower id as `a`, so two triggers yield true and the lower id leads; only a
    // solid `a` against a trigger `b` yields false.
    return a.isTrigger || !b.isTrigger;
}

} // namespace

PhysicsWorld* PhysicsWorld::of(World& world) {
    Engine* engine = engine::runOrNull();
    if (!engine || &engine->world() != &world)
        return nullptr;
    PhysicsWorld* physics = engine->system<PhysicsWorld>();
    if (!physics)
        return nullptr;
    // A default-constructed system binds here on first use; one built for a different world keeps
    // its own and is refused below.
    if (!physics->world_)
        physics->world_ = &world;
    return physics->world_ == &world ? physics : nullptr;
}

World& PhysicsWorld::world() {
    if (!world_)
        world_ = &engine::run().world();
    return *world_;
}

// ------------------------------------------------------------------------------- settings

void PhysicsWorld::setGroundHeight(std::optional<float> height) {
    ground_ = height;
    // Forgetting the owner keeps a PhysicsGround that is disabled later from wiping out a height
    // set by hand.
    groundOwner_.reset();
}

// The latest claim wins. The same ground may claim again, which just updates the height.
void PhysicsWorld::claimGround(PhysicsGround& ground, float height) {
    ground_ = height;
    groundOwner_ = Ref<PhysicsGround>(ground);
}

void PhysicsWorld::releaseGround(PhysicsGround& ground) {
    if (groundOwner_.get() != &ground)
        return; // another one has taken over since
    ground_.reset();
    groundOwner_.reset();
}

// -------------------------------------------------------------------------------- listing

void PhysicsWorld::add(Collider& collider) {
    if (collider.listedIn_ != this) {
        collider.listedIn_ = this;
        collider.physicsId_ = nextId_++;
        collider.bodyKnown_ = false; // what it learnt in another world does not hold here
        collider.scenerySlot_ = 0;
        collider.bodied_ = false;
    }
    queue(collider);
    listedNow_.emplace_back(collider);
}

void PhysicsWorld::add(Rigidbody& body) {
    if (body.listedIn_ == this)
        return;
    body.listedIn_ = this;
    bodies_.emplace_back(body);
}

// Objects made before this system existed never reported themselves; pick them up once.
void PhysicsWorld::listExisting() {
    if (listedExisting_)
        return;
    // Set before the walk, so it is done once per system; add() ignores whatever had already
    // listed itself.
    listedExisting_ = true;
    world().forEachObject([this](GameObject& o) {
        if (!o.activeInHierarchy())
            return true;
        for (Rigidbody* b : o.getComponents<Rigidbody>())
            if (b->isActiveAndEnabled())
                add(*b);
        for (Collider* c : o.getComponents<Collider>())
            if (c->isActiveAndEnabled())
                add(*c);
        return true;
    });
}

// ---------------------------------------------------------------------------------- bodies

// The body on this object or its nearest parent, as Collider::attachedRigidbody finds it.
Rigidbody* PhysicsWorld::bodyOf(const GameObject& object) {
    // Starts at the object itself and climbs, so the nearest body wins. Whether that body is
    // enabled is not looked at.
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& owned : o->components())
            if (Rigidbody* b = bodyKind_.cast(owned.get()))
                return b;
    return nullptr;
}

// The body a live collider belongs to, looked up again only when an object was re-parented or
// a body came or went since the last look.
Rigidbody* PhysicsWorld::bodyOf(Collider& collider) {
    const std::uint64_t reparentings = world().reparentings();
    if (collider.bodyKnown_ && collider.bodyReparentings_ == reparentings &&
        collider.bodyEpoch_ == bodyEpoch_) {
        Rigidbody* body = collider.body_.get();
        // A remembered "no body" is a valid answer. An empty ref where a body was known means that
        // body is gone, so the lookup runs again.
        if (body || !collider.hasBody_)
            return body;
    }
    Rigidbody* body = bodyOf(collider.gameObject());
    collider.body_ = Ref<Rigidbody>(body);
    collider.hasBody_ = body != nullptr;
    collider.bodyKnown_ = true;
    collider.bodyReparentings_ = reparentings;
    collider.bodyEpoch_ = bodyEpoch_;
    return body;
}

// -------------------------------------------------------------------------------- contacts

// ------------------------------------------------------------------- scenery and bodied

void PhysicsWorld::queue(Collider& collider) {
    const std::uint32_t slot = collider.scenerySlot_;
    rechecks_.push_back({Ref<Collider>(collider), slot, slot ? scenery_[slot - 1].serial : 0});
}

// The listed colliders on `object` (and, with `below`, on its descendants) are looked at again.
void PhysicsWorld::queueColliders(const GameObject& object, bool below) {
    for (const auto& owned : object.components())
        if (Collider* c = colliderKind_.cast(owned.get()); c && c->listedIn_ == this)
            queue(*c);
    if (below)
        for (const auto& child : object.children())
            queueColliders(*child, true);
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    if (collider.listedIn_ == this)
        queue(collider);
}

void PhysicsWorld::fieldsWritten() {
    for (const ScenerySlot& s : scenery_)
        if (Collider* c = s.collider.get(); c && c->listedIn_ == this)
            queue(*c);
}

void PhysicsWorld::bodyAdded(Rigidbody& body) {
    bodiesChanged();
    newBodies_.emplace_back(body);
}

void PhysicsWorld::refresh(bool stepping) {
    listExisting();
    if (stepping)
        for (const Ref<Collider>& ref : std::exchange(listedNow_, {}))
            if (Collider* c = ref.get(); c && c->listedIn_ == this)
                queue(*c); // its fields may have been set since a query looked at it
    for (const Ref<GameObject>& ref : world().takeWatchedMoves())
        if (const GameObject* o = ref.get())
            queueColliders(*o, false);
    for (const Ref<Rigidbody>& ref : std::exchange(newBodies_, {}))
        if (const Rigidbody* b = ref.get())
            queueColliders(b->gameObject(), true);
    for (std::size_t k = 0; k < rechecks_.size(); ++k)
        recheck(rechecks_[k]);
    rechecks_.clear();
    if (stepping) {
        // What is still off leaves the listing (it lists itself again when switched on).
        for (const Ref<Collider>& ref : std::exchange(wentOff_, {}))
            if (Collider* c = ref.get(); c && c->listedIn_ == this && !c->isActiveAndEnabled() &&
                                         !c->scenerySlot_ && !c->bodied_)
                c->listedIn_ = nullptr;
    }
    scenerySolids_.rechooseCells();
    sceneryTriggers_.rechooseCells();
#ifndef NDEBUG
    if (stepping)
        checkSceneryTold();
#endif
}

#ifndef NDEBUG
namespace {
bool sameBits(const Aabb& a, const Aabb& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
} // namespace

// A dev build looks over the whole scenery once a step: a piece whose bound differs from the
// one the grid holds had a field written without shapeChanged, and bodies and rays may miss it.
void PhysicsWorld::checkSceneryTold() {
    for (std::uint32_t slot = 0; slot < scenery_.size(); ++slot) {
        ScenerySlot& s = scenery_[slot];
        const Collider* c = s.collider.get();
        if (!c || s.told)
            continue;
        const SceneryGrid& grid = gridOf(s.trigger);
        if (c->isTrigger == s.trigger && grid.contains(slot) &&
            sameBits(c->bounds(), grid.bounds(slot)))
            continue;
        s.told = true;
        std::fprintf(stderr,
                     "physics: a collider on %s changed its center, size or trigger flag without "
                     "shapeChanged(); the scenery still holds it where it was\n",
                     c->gameObject().name().c_str());
    }
}
#endif

void PhysicsWorld::recheck(const Recheck& r) {
    Collider* c = r.collider.get();
    if (!c) { // gone: free what it held (the slot, unless filled again since)
        if (r.slot && r.serial && scenery_[r.slot - 1].serial == r.serial)
            freeSlot(r.slot - 1);
        std::erase_if(bodied_, [](const Bodied& b) { return !b.collider; });
        return;
    }
    if (c->listedIn_ != this)
        return;
    if (!c->isActiveAndEnabled()) {
        leaveScenery(*c);
        leaveBodied(*c);
        wentOff_.emplace_back(*c);
        return;
    }
    if (bodyOf(*c)) {
        leaveScenery(*c);
        enterBodied(*c);
        return;
    }
    leaveBodied(*c);
    placeInScenery(*c);
}

void PhysicsWorld::placeInScenery(Collider& c) {
    c.transform().watch(); // its next move is heard of
    const Aabb& bounds = c.bounds();
    if (c.scenerySlot_) {
        const std::uint32_t slot = c.scenerySlot_ - 1;
        ScenerySlot& s = scenery_[slot];
        s.told = false;
        if (s.trigger == c.isTrigger) {
            gridOf(s.trigger).move(slot, bounds);
            return;
        }
        gridOf(s.trigger).remove(slot);
        s.trigger = c.isTrigger;
        gridOf(s.trigger).insert(slot, bounds);
        return;
    }
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(scenery_.size());
        scenery_.emplace_back();
    }
    scenery_[slot] = {Ref<Collider>(c), nextSerial_++, c.physicsId_, c.isTrigger, -1, 0};
    c.scenerySlot_ = slot + 1;
    ++sceneryCount_;
    gridOf(c.isTrigger).insert(slot, bounds);
}

void PhysicsWorld::leaveScenery(Collider& c) {
    if (!c.scenerySlot_)
        return;
    freeSlot(c.scenerySlot_ - 1);
}

void PhysicsWorld::freeSlot(std::uint32_t slot) {
    ScenerySlot& s = scenery_[slot];
    gridOf(s.trigger).remove(slot);
    if (Collider* c = s.collider.get())
        c->scenerySlot_ = 0;
    s = {};
    freeSlots_.push_back(slot);
    --sceneryCount_;
}

void PhysicsWorld::enterBodied(Collider& c) {
    if (c.bodied_)
        return;
    c.bodied_ = true;
    const Bodied entry{c.physicsId_, Ref<Collider>(c)};
    auto at = std::upper_bound(bodied_.begin(), bodied_.end(), entry.id,
                               [](std::uint32_t id, const Bodied& b) { return id < b.id; });
    bodied_.insert(at, entry);
}

void PhysicsWorld::leaveBodied(Collider& c) {
    if (!c.bodied_)
        return;
    c.bodied_ = false;
    const Ref<Collider> ref(c);
    std::erase_if(bodied_, [&ref](const Bodied& b) { return b.collider == ref; });
}

// The bodied colliders as they stand, in listing order; one that lost its body since (its body
// destroyed, its object taken from under it) becomes scenery now.
void PhysicsWorld::gatherBodied() {
    live_.clear();
    shapes_.clear();
    proxies_.clear();
    colliderBodies_.clear();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < bodied_.size(); ++k) {
        Collider* c = bodied_[k].collider.get();
        if (!c)
            continue; // destroyed: dropped
        Rigidbody* body = bodyOf(*c);
        if (!body) {
            c->bodied_ = false;
            placeInScenery(*c);
            continue;
        }
        bodied_[kept++] = bodied_[k];
        c->liveIndex_ = static_cast<std::uint32_t>(live_.size());
        c->liveStep_ = steps_;
        live_.push_back(c);
        shapes_.push_back(c->worldShape());
        proxies_.push_back({c->bounds_, c->isTrigger});
        colliderBodies_.push_back(body);
    }
    bodied_.resize(kept);
    bodiedCount_ = static_cast<std::uint32_t>(live_.size());
    liveCount_ = sceneryCount_ + bodiedCount_;
}

std::uint32_t PhysicsWorld::stepIndexOf(std::uint32_t slot) {
    ScenerySlot& s = scenery_[slot];
    if (s.step == steps_)
        return s.stepIndex;
    Collider* c = s.collider.get();
    if (!c) { // destroyed without being switched off first: freed at the next look
        rechecks_.push_back({s.collider, slot + 1, s.serial});
        return kGone;
    }
    s.step = steps_;
    s.stepIndex = static_cast<std::uint32_t>(live_.size());
    c->liveIndex_ = s.stepIndex;
    c->liveStep_ = steps_;
    live_.push_back(c);
    shapes_.push_back(c->worldShape());
    proxies_.push_back({c->bounds_, c->isTrigger});
    colliderBodies_.push_back(nullptr);
    moverOf_.push_back(-1);
    return s.stepIndex;
}

const SceneryGrid& PhysicsWorld::scenerySolids() {
    refresh(false);
    return scenerySolids_;
}

const SceneryGrid& PhysicsWorld::sceneryTriggers() {
    refresh(false);
    return sceneryTriggers_;
}

std::optional<std::uint32_t> PhysicsWorld::sceneryItemOf(const Collider& collider) {
    refresh(false);
    if (collider.listedIn_ != this || !collider.scenerySlot_)
        return std::nullopt;
    return collider.scenerySlot_ - 1;
}

// The pairs of bounds that may touch with a trigger among them and a body on at least one side:
// the bodied colliders among themselves, then each of them against the scenery's grids.
void PhysicsWorld::findBodiedPairs() {
    candidates_.clear();
    bodiedProxies_.assign(proxies_.begin(), proxies_.begin() + bodiedCount_);
    broadPhase_.findPairs(bodiedProxies_, bodiedPairs_);
    candidates_.assign(bodiedPairs_.begin(), bodiedPairs_.end());
    for (std::uint32_t i = 0; i < bodiedCount_; ++i) {
        const Aabb bounds = proxies_[i].bounds; // a copy: the scenery met is added to the lists
        auto meet = [&](std::uint32_t slot) {
            if (const std::uint32_t j = stepIndexOf(slot); j != kGone)
                candidates_.emplace_back(i, j);
        };
        sceneryTriggers_.overlapping(bounds, meet);
        if (proxies_[i].seeks)
            scenerySolids_.overlapping(bounds, meet);
    }
}

void PhysicsWorld::findContacts() {
    found_.clear();
    findBodiedPairs();
    for (const auto& [i, j] : candidates_) {
        Rigidbody* bi = colliderBodies_[i];
        Rigidbody* bj = colliderBodies_[j];
        if ((!bi && !bj) || bi == bj)
            continue; // needs a body; one body's own parts never meet
        if (!overlap(shapes_[i], shapes_[j]))
            continue;
        Collider* a = live_[i];
        Collider* b = live_[j];
        // Puts the lower id on side a, as Contact requires. The bodies swap along with their
        // colliders, or each side would report to the other's body.
        if (b->physicsId_ < a->physicsId_) {
            std::swap(a, b);
            std::swap(bi, bj);
        }
        found_.push_back({pairKey(a->physicsId_, b->physicsId_), a, b, bi, bj});
    }
    // mergeContacts walks this list in step with contacts_, so both must be in key order.
    std::sort(found_.begin(), found_.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
}

// Keeps the per-collider tally that lets colliderDisabled return at once when there is nothing to
// end. A null collider, one already destroyed, is skipped.
void PhysicsWorld::countContact(Collider* c, int delta) {
    if (c)
        c->contacts_ = static_cast<std::uint32_t>(static_cast<int>(c->contacts_) + delta);
}

// Compares the contacts of the last step with those found now (both sorted by key).
void PhysicsWorld::mergeContacts(std::vector<Contact>& ended, std::vector<std::uint64_t>& entered,
                                 std::vector<std::uint64_t>& stayed) {
    // A two-way merge that calls no handlers. With old keys {10, 20} and found keys {20, 30}, 10
    // is ended, 20 stays and 30 enters, leaving {20, 30}, already sorted.
    std::vector<Contact> next;
    next.reserve(found_.size());
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (i < contacts_.size() && !contacts_[i].current) {
            // Its tallies were lowered when it was flagged, so they are not touched again here.
            ++i; // ended at once by a disable; a new overlap is a new enter
            continue;
        }
        const bool oldLeft = i < contacts_.size();
        const bool newLeft = j < found_.size();
        if (oldLeft && (!newLeft || contacts_[i].key < found_[j].key)) {
            Contact& c = contacts_[i++];
            countContact(c.a.collider.get(), -1);
            countContact(c.b.collider.get(), -1);
            ended.push_back(c);
            continue;
        }
        const Found& f = found_[j++];
        Contact c;
        if (!oldLeft || f.key < contacts_[i].key) {
            countContact(f.a, +1);
            countContact(f.b, +1);
            c.key = f.key;
            c.a.collider = Ref<Collider>(f.a);
            c.b.collider = Ref<Collider>(f.b);
            entered.push_back(f.key);
        } else {
            // Copying the old contact carries over which sides have been told of the enter.
            c = contacts_[i++];
            stayed.push_back(f.key);
        }
        // Refreshed for continuing contacts too, so a collider that changed bodies reports to its
        // present one.
        c.a.body = Ref<Rigidbody>(f.bodyA);
        c.b.body = Ref<Rigidbody>(f.bodyB);
        next.push_back(c);
    }
    contacts_.swap(next);
}

// The pointer holds until the next merge replaces contacts_.
PhysicsWorld::Contact* PhysicsWorld::findContact(std::uint64_t key) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, std::uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

// Enter or stay on both sides of a contact, as long as it lasts: a handler on the first side
// may end it (by switching a collider off), and then the second side hears nothing.
void PhysicsWorld::deliverToSides(std::uint64_t key, TriggerPhase phase) {
    Contact* c = findContact(key);
    // A handler called earlier in this step may already have ended this contact.
    if (!c || !c->current)
        return;
    const Collider* a = c->a.collider.get();
    const Collider* b = c->b.collider.get();
    if (!a || !b)
        return;
    const bool aFirst = aGoesFirst(*a, *b);
    for (int turn = 0; turn < 2; ++turn) {
        c = findContact(key); // contacts are only flagged during delivery, never moved
        if (!c || !c->current)
            return;
        // With aFirst the turns go a, b; without it, b, a.
        const bool sideA = (turn == 0) == aFirst;
        Side& self = sideA ? c->a : c->b;
        const Side& other = sideA ? c->b : c->a;
        if (phase == TriggerPhase::Enter)
            self.told = true;
        else if (!self.told)
            continue;
        Collider* me = self.collider.get();
        Collider* them = other.collider.get();
        if (me && them)
            notifyTriggerSide(phase, *me, *them, self.body.get());
    }
}

// Works on a contact that is either out of contacts_ or flagged as ended, so exits reach only
// sides that were told of the enter, trigger side first.
void PhysicsWorld::deliverEnded(const Contact& ended) {
    const Collider* a = ended.a.collider.get();
    const Collider* b = ended.b.collider.get();
    if (!a || !b)
        return;
    const bool aFirst = aGoesFirst(*a, *b);
    for (int turn = 0; turn < 2; ++turn) {
        const bool sideA = (turn == 0) == aFirst;
        const Side& self = sideA ? ended.a : ended.b;
        const Side& other = sideA ? ended.b : ended.a;
        if (!self.told)
            continue;
        Collider* me = self.collider.get();
        Collider* them = other.collider.get();
        if (me && them)
            notifyTriggerSide(TriggerPhase::Exit, *me, *them, self.body.get());
    }
}

void PhysicsWorld::colliderDisabled(Collider& collider) {
    if (collider.listedIn_ != this)
        return;
    queue(collider);
    if (collider.contacts_ == 0)
        return;
    // Index walk: an exit handler may switch off another collider, which flags more
    // contacts here, but nothing is inserted or moved until the next step.
    for (std::size_t k = 0; k < contacts_.size(); ++k) {
        Contact& c = contacts_[k];
        if (!c.current || (c.a.collider.get() != &collider && c.b.collider.get() != &collider))
            continue;
        c.current = false;
        countContact(c.a.collider.get(), -1);
        countContact(c.b.collider.get(), -1);
        const Contact ended = c;
        deliverEnded(ended);
    }
}

// Flagged contacts linger in the vector until the next merge, so they are left out of the count.
std::size_t PhysicsWorld::contactCount() const {
    return static_cast<std::size_t>(std::count_if(contacts_.begin(), contacts_.end(),
                                                  [](const Contact& c) { return c.current; }));
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
    return std::any_of(contacts_.begin(), contacts_.end(), [&](const Contact& c) {
        const Collider* x = c.a.collider.get();
        const Collider* y = c.b.collider.get();
        return c.current && ((x == &a && y == &b) || (x == &b && y == &a));
    });
}

// ------------------------------------------------------------------------------------ step

void PhysicsWorld::fixedStep(float dt) {
    if (stepping_)
        return; // a handler cannot run a step inside a step
    stepping_ = true;
    ++steps_;
    refresh(true);
    gatherBodied(); // the shapes as placed; moving bodies carry theirs along
    gatherMovers();
    integrate(dt);
    findContacts();
    std::vector<Contact> ended;
    std::vector<std::uint64_t> entered, stayed;
    mergeContacts(ended, entered, stayed);
    for (const Contact& e : ended)
        deliverEnded(e);
    for (std::uint64_t key : entered)
        deliverToSides(key, TriggerPhase::Enter);
    for (std::uint64_t key : stayed)
        deliverToSides(key, TriggerPhase::Stay);
    stepping_ = false;
}

// --------------------------------------------------------------------------------- queries

namespace {
struct RayCandidate {
    RaycastHit hit;
    std::uint32_t id;
};
} // namespace

std::vector<RaycastHit> PhysicsWorld::hits(Vec3 origin, Vec3 direction, float maxDistance,
                                           int layerMask, bool nearestOnly, Triggers triggers) {
    std::vector<RaycastHit> out;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.f))
        return out;
    const Vec3 dir = direction / length;
    refresh(false);
    std::vector<RayCandidate> found;
    float reach = maxDistance;
    // Tests one collider as it stands now; returns the reach still wanted.
    auto look = [&](Collider* c) {
        if (!c || (c->isTrigger && triggers == Triggers::Pass) || !c->isActiveAndEnabled())
            return reach;
        if (!inLayerMask(c->gameObject().layer(), layerMask))
            return reach;
        if (!rayMayHit(c->bounds(), origin, dir, reach))
            return reach;
        const auto crossing = intersectRay(c->worldShape(), origin, dir, reach);
        if (!crossing)
            return reach;
        if (nearestOnly)
            reach = crossing->distance; // nothing farther can win
        RaycastHit hit;
        hit.collider = Ref<Collider>(c);
        hit.distance = crossing->distance;
        hit.normal = crossing->normal;
        hit.point = origin + dir * crossing->distance;
        found.push_back({hit, c->physicsId_});
        return reach;
    };
    for (const Bodied& b : bodied_)
        look(b.collider.get());
    // A scenery trigger is looked at too: with Triggers::Hit it is met, and a flag cleared
    // since it was placed is seen.
    for (SceneryGrid* grid : {&scenerySolids_, &sceneryTriggers_})
        grid->alongRay(origin, dir, reach,
                       [&](std::uint32_t slot) { return look(scenery_[slot].collider.get()); });
    std::sort(found.begin(), found.end(), [](const RayCandidate& x, const RayCandidate& y) {
        return x.hit.distance != y.hit.distance ? x.hit.distance < y.hit.distance : x.id < y.id;
    });
    if (nearestOnly && found.size() > 1)
        found.resize(1);
    out.reserve(found.size());
    for (const RayCandidate& c : found)
        out.push_back(c.hit);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                int layerMask) {
    std::vector<RaycastHit> found = hits(origin, direction, maxDistance, layerMask, true);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask, Triggers triggers) {
    return hits(origin, direction, maxDistance, layerMask, false, triggers);
}

std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 start, Vec3 end, int layerMask) {
    const float length = glm::length(end - start);
    // Rejects a segment too short to have a direction, and a NaN length with it.
    if (!(length > 1e-6f))
        return std::nullopt;
    // The direction goes in unnormalised, as hits() scales it, and the segment's length is the
    // limit: from (0, 0, 0) to (0, 3, 4) the ray stops at 5.
    return raycast(start, end - start, length, layerMask);
}

} // namespace engine::physics

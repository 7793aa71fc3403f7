#include "engine/physics/PhysicsWorld.h"

#include "engine/loop/Engine.h"
#include "engine/physics/PhysicsGround.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::physics {

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// The trigger side of a contact goes first; between two triggers, the lower id.
bool aGoesFirst(const Collider& a, const Collider& b) {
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
    groundOwner_.reset();
}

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
    ++listings_;
    if (collider.listedIn_ == this)
        return;
    collider.listedIn_ = this;
    collider.physicsId_ = nextId_++;
    collider.bodyKnown_ = false; // what it learnt in another world does not hold here
    colliders_.emplace_back(collider);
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

bool PhysicsWorld::keepGathered() {
    SceneryStamp now = sceneryStampNow();
    now.steps = sceneryStamp_.steps;
    if (sceneryStamp_.steps < 0 || now != sceneryStamp_)
        return false;
    // Index walk with a look ahead: the colliders are separate allocations.
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 8 < n)
            __builtin_prefetch(live_[i + 8]);
        if (colliderBodies_[i])
            continue;
        const Collider* c = live_[i];
        // A query since may have worked the shape out anew: that counts as a change too.
        if (c->isTrigger != proxies_[i].seeks || c->shapeVersion_ != shapeVersions_[i] ||
            c->ownShapeChanged())
            return false; // the scenery changed: gather it anew
    }
    for (std::uint32_t i : bodied_) {
        Collider* c = live_[i];
        c->liveStep_ = steps_;
        shapes_[i] = c->worldShape();
        proxies_[i] = {c->bounds_, c->isTrigger};
        colliderBodies_[i] = bodyOf(*c);
    }
    sceneryStamp_.steps = steps_;
    return true;
}

void PhysicsWorld::gatherColliders() {
    if (keepGathered())
        return;
    shapes_.clear();
    proxies_.clear();
    colliderBodies_.clear();
    shapeVersions_.clear();
    bodied_.clear();
    scenerySolids_.clear();
    sceneryTriggers_.clear();
    keepLive(colliders_, live_);
    bodiedRefs_.clear();
    for (Collider* c : live_) {
        const auto index = static_cast<std::uint32_t>(shapes_.size());
        c->liveIndex_ = index;
        c->liveStep_ = steps_;
        shapes_.push_back(c->worldShape());
        proxies_.push_back({c->bounds_, c->isTrigger}); // kept with the shape just looked at
        shapeVersions_.push_back(c->shapeVersion_);
        Rigidbody* body = bodyOf(*c);
        colliderBodies_.push_back(body);
        if (body) {
            bodied_.push_back(index);
            bodiedRefs_.emplace_back(c); // triggers too: a flag may be cleared before a query
            continue;
        }
        c->transform().watch(); // a move of it shows in the stamp below
        Scenery& part = c->isTrigger ? sceneryTriggers_ : scenerySolids_;
        part.live.push_back(index);
        part.refs.emplace_back(c);
        part.proxies.push_back(proxies_.back());
    }
    scenerySolids_.refresh();
    sceneryTriggers_.refresh();
    sceneryStamp_ = sceneryStampNow();
}

PhysicsWorld::SceneryStamp PhysicsWorld::sceneryStampNow() {
    return {steps_, world().watchedChanges(), world().reparentings(), bodyEpoch_, listings_};
}

void PhysicsWorld::Scenery::clear() {
    live.clear();
    refs.clear();
    proxies.clear();
}

namespace {
bool sameBounds(const Proxy& a, const Proxy& b) {
    return std::memcmp(&a.bounds, &b.bounds, sizeof a.bounds) == 0;
}
} // namespace

void PhysicsWorld::Scenery::refresh() {
    const std::span<const Proxy> built = grid.proxies();
    if (!std::equal(built.begin(), built.end(), proxies.begin(), proxies.end(), sameBounds))
        grid.build(proxies);
}

// The pairs of bounds that may touch with a trigger among them and a body on at least one side:
// the bodied colliders among themselves, then each of them against the scenery's grids.
void PhysicsWorld::findBodiedPairs() {
    candidates_.clear();
    bodiedProxies_.clear();
    for (std::uint32_t i : bodied_)
        bodiedProxies_.push_back(proxies_[i]);
    broadPhase_.findPairs(bodiedProxies_, bodiedPairs_);
    for (const auto& [p, q] : bodiedPairs_)
        candidates_.emplace_back(bodied_[p], bodied_[q]);
    for (std::uint32_t i : bodied_) {
        const Aabb& bounds = proxies_[i].bounds;
        sceneryTriggers_.grid.overlapping(bounds, [&](std::uint32_t k) {
            candidates_.emplace_back(i, sceneryTriggers_.live[k]);
        });
        if (proxies_[i].seeks)
            scenerySolids_.grid.overlapping(bounds, [&](std::uint32_t k) {
                candidates_.emplace_back(i, scenerySolids_.live[k]);
            });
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
        if (b->physicsId_ < a->physicsId_) {
            std::swap(a, b);
            std::swap(bi, bj);
        }
        found_.push_back({pairKey(a->physicsId_, b->physicsId_), a, b, bi, bj});
    }
    std::sort(found_.begin(), found_.end(),
              [](const Found& x, const Found& y) { return x.key < y.key; });
}

void PhysicsWorld::countContact(Collider* c, int delta) {
    if (c)
        c->contacts_ = static_cast<std::uint32_t>(static_cast<int>(c->contacts_) + delta);
}

// Compares the contacts of the last step with those found now (both sorted by key).
void PhysicsWorld::mergeContacts(std::vector<Contact>& ended, std::vector<std::uint64_t>& entered,
                                 std::vector<std::uint64_t>& stayed) {
    std::vector<Contact> next;
    next.reserve(found_.size());
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (i < contacts_.size() && !contacts_[i].current) {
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
            c = contacts_[i++];
            stayed.push_back(f.key);
        }
        c.a.body = Ref<Rigidbody>(f.bodyA);
        c.b.body = Ref<Rigidbody>(f.bodyB);
        next.push_back(c);
    }
    contacts_.swap(next);
}

PhysicsWorld::Contact* PhysicsWorld::findContact(std::uint64_t key) {
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                               [](const Contact& c, std::uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key ? &*it : nullptr;
}

// Enter or stay on both sides of a contact, as long as it lasts: a handler on the first side
// may end it (by switching a collider off), and then the second side hears nothing.
void PhysicsWorld::deliverToSides(std::uint64_t key, TriggerPhase phase) {
    Contact* c = findContact(key);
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
    ++listings_;
    if (collider.listedIn_ != this || collider.contacts_ == 0)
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
    listExisting();
    gatherColliders(); // the shapes as placed; moving bodies carry theirs along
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
    listExisting();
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
    if (sceneryCurrent()) {
        for (const Ref<Collider>& ref : bodiedRefs_)
            look(ref.get());
        // A scenery trigger is looked at too: its flag may have been cleared since.
        for (const Scenery* part : {&scenerySolids_, &sceneryTriggers_})
            part->grid.alongRay(origin, dir, reach,
                                [&](std::uint32_t k) { return look(part->refs[k].get()); });
    } else {
        for (const Ref<Collider>& ref : colliders_)
            look(ref.get());
    }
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
    if (!(length > 1e-6f))
        return std::nullopt;
    return raycast(start, end - start, length, layerMask);
}

} // namespace engine::physics

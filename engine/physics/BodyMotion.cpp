// Moving the bodies in a step: gravity, velocity, the ground and the solid colliders in the way
// (the rules are in PhysicsWorld.h). Runs after the colliders are gathered, so every shape of
// the step is at hand; a moving body's shapes are carried along with it as it moves, which is
// exact because a step only translates bodies (turning is done by the game between steps).
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

constexpr int kMaxSubsteps = 16; // a bullet-fast small body may still cross a thin wall
constexpr int kPushPasses = 4;   // a body wedged in a corner needs one push per face
constexpr float kMinStride = 0.05f;
// Below this many (solid part, solid collider) tests a mover looks at every solid; above it the
// step first finds which solids lie near each mover's way.
constexpr std::size_t kLookAtAll = 4096;
// How far beyond its own travel a mover's way is widened for pushes from others.
constexpr float kWayMargin = 0.5f;

float thinnest(const Shape& shape) {
    if (shape.kind == Shape::Kind::Sphere)
        return shape.sphere.radius;
    return std::min({shape.box.half.x, shape.box.half.y, shape.box.half.z});
}

void translate(Shape& shape, Proxy& proxy, Vec3 delta) {
    shape.box.center += delta;
    shape.sphere.center += delta;
    proxy.bounds.min += delta;
    proxy.bounds.max += delta;
}

} // namespace

void PhysicsWorld::gatherMovers() {
    keepLive(bodies_, liveBodies_);
    movers_.clear();
    parts_.clear();
    moverOf_.assign(live_.size(), -1);
    for (Rigidbody* b : liveBodies_) {
        if (b->isKinematic)
            continue; // moved only by whoever sets its transform; an obstacle to the others
        const std::size_t index = movers_.size();
        const float inverseMass = b->mass > 0.f ? 1.f / b->mass : 1.f;
        movers_.push_back(
            {b, static_cast<std::uint32_t>(parts_.size()), 0, inverseMass, kInfinity, false});
        collectParts(b->gameObject(), index);
        Mover& m = movers_[index];
        m.partCount = static_cast<std::uint32_t>(parts_.size()) - m.firstPart;
        if (!m.solid)
            m.stride = kInfinity;
        m.stride = std::max(m.stride, kMinStride);
    }
}

// The colliders that belong to a body: on its object and on descendants with no body of their
// own, as far as they take part in this step.
void PhysicsWorld::collectParts(const GameObject& object, std::size_t mover) {
    for (const auto& owned : object.components()) {
        Collider* c = colliderKind_.cast(owned.get());
        if (!c || c->liveStep_ != steps_ || c->listedIn_ != this)
            continue;
        parts_.push_back(c->liveIndex_);
        moverOf_[c->liveIndex_] = static_cast<std::int32_t>(mover);
        if (!c->isTrigger) {
            Mover& m = movers_[mover];
            m.solid = true;
            m.stride = std::min(m.stride, thinnest(shapes_[c->liveIndex_]));
        }
    }
    for (const auto& child : object.children()) {
        if (!child->activeInHierarchy())
            continue;
        const bool ownBody =
            std::any_of(child->components().begin(), child->components().end(),
                        [this](const auto& c) { return bodyKind_.cast(c.get()) != nullptr; });
        if (!ownBody)
            collectParts(*child, mover);
    }
}

// Every body makes each substep's move before any is pushed out of anything, so two bodies
// that meet are treated alike whichever was listed first.
void PhysicsWorld::integrate(float dt) {
    findSolidCandidates(dt);
    int substeps = 1;
    for (const Mover& m : movers_) {
        Rigidbody& body = *m.body;
        if (body.useGravity)
            body.velocity += gravity_ * dt;
        const float travel = glm::length(body.velocity) * dt;
        if (travel > m.stride)
            substeps = std::max(substeps, static_cast<int>(std::ceil(travel / m.stride)));
    }
    substeps = std::min(substeps, kMaxSubsteps);
    const float part = dt / static_cast<float>(substeps);
    for (int s = 0; s < substeps; ++s) {
        for (std::size_t m = 0; m < movers_.size(); ++m) {
            // The velocity a contact left is the one the rest of the step goes on with.
            const Vec3 velocity = movers_[m].body->velocity;
            if (velocity != Vec3(0.f))
                shift(m, velocity * part);
            if (ground_)
                restOnGround(m, *ground_);
        }
        for (std::size_t m = 0; m < movers_.size(); ++m)
            if (movers_[m].solid)
                pushOutOfSolids(m);
    }
    if (movers_.size() < 2)
        return;
    // A body put out early may have been shoved into a wall by one put out after it: settle
    // them again, the last first, so the ones against a wall are put out of it last.
    for (std::size_t m = movers_.size(); m-- > 0;)
        if (movers_[m].solid)
            pushOutOfSolids(m);
}

// With many movers among many solids, a broad phase over the solids (each mover's bounds
// widened by the way it may go in this step) gives each mover the few it may meet: the bodied
// solids among themselves, and each mover's widened parts against the scenery's solids.
void PhysicsWorld::findSolidCandidates(float dt) {
    std::size_t solidParts = 0;
    for (const Mover& m : movers_)
        solidParts += m.solid ? m.partCount : 0;
    lookAtAllSolids_ = solidParts * liveCount_ <= kLookAtAll;
    if (lookAtAllSolids_)
        return;
    solidProxies_.clear();
    solidLive_.clear();
    nearSolids_.clear();
    for (std::uint32_t i = 0; i < bodiedCount_; ++i) {
        if (live_[i]->isTrigger)
            continue;
        Proxy proxy = proxies_[i];
        if (moverOf_[i] >= 0) {
            const auto mover = static_cast<std::uint32_t>(moverOf_[i]);
            const Rigidbody& b = *movers_[mover].body;
            const float way =
                (glm::length(b.velocity) + glm::length(gravity_) * dt) * dt + kWayMargin;
            proxy.bounds.min -= Vec3(way);
            proxy.bounds.max += Vec3(way);
            proxy.seeks = true;
            scenerySolids_.overlapping(proxy.bounds, [&](std::uint32_t slot) {
                if (const std::uint32_t j = stepIndexOf(slot); j != kGone)
                    nearSolids_.push_back({mover, scenery_[slot].id, j});
            });
        }
        solidProxies_.push_back(proxy);
        solidLive_.push_back(i);
    }
    solidPhase_.findPairs(solidProxies_, solidPairs_);
    for (const auto& [p, q] : solidPairs_) {
        const std::uint32_t a = solidLive_[p], b = solidLive_[q];
        if (moverOf_[a] == moverOf_[b])
            continue; // one body's own parts
        if (moverOf_[a] >= 0)
            nearSolids_.push_back(
                {static_cast<std::uint32_t>(moverOf_[a]), live_[b]->physicsId_, b});
        if (moverOf_[b] >= 0)
            nearSolids_.push_back(
                {static_cast<std::uint32_t>(moverOf_[b]), live_[a]->physicsId_, a});
    }
    std::sort(nearSolids_.begin(), nearSolids_.end()); // by mover, then in listing order
    nearSolids_.erase(std::unique(nearSolids_.begin(), nearSolids_.end()), nearSolids_.end());
    nearStart_.assign(movers_.size() + 1, 0);
    for (const Near& near : nearSolids_)
        ++nearStart_[near.mover + 1];
    for (std::size_t m = 0; m < movers_.size(); ++m)
        nearStart_[m + 1] += nearStart_[m];
}

void PhysicsWorld::shift(std::size_t mover, Vec3 delta) {
    const Mover& m = movers_[mover];
    Transform& t = m.body->transform();
    t.setPosition(t.position() + delta);
    for (std::uint32_t k = 0; k < m.partCount; ++k) {
        const std::uint32_t i = parts_[m.firstPart + k];
        translate(shapes_[i], proxies_[i], delta);
    }
}

// The lowest solid collider's bottom sits on the ground; a body with no solid collider rests
// with its position on it.
void PhysicsWorld::restOnGround(std::size_t mover, float ground) {
    const Mover& m = movers_[mover];
    Rigidbody& body = *m.body;
    float bottom = kInfinity;
    for (std::uint32_t k = 0; k < m.partCount; ++k) {
        const std::uint32_t i = parts_[m.firstPart + k];
        if (!live_[i]->isTrigger)
            bottom = std::min(bottom, proxies_[i].bounds.min.y);
    }
    if (!m.solid)
        bottom = body.transform().position().y;
    if (bottom >= ground)
        return;
    shift(mover, {0.f, ground - bottom, 0.f});
    if (body.velocity.y < 0.f)
        body.velocity.y = 0.f;
}

void PhysicsWorld::pushOutOfSolids(std::size_t mover) {
    for (int pass = 0; pass < kPushPasses; ++pass)
        if (!pushOutOnce(mover))
            return;
}

// One look at every solid collider near the body's solid parts; true when one pushed it.
bool PhysicsWorld::pushOutOnce(std::size_t mover) {
    bool pushed = false;
    const Mover m = movers_[mover];
    for (std::uint32_t k = 0; k < m.partCount; ++k) {
        const std::uint32_t part = parts_[m.firstPart + k];
        if (live_[part]->isTrigger)
            continue;
        if (lookAtAllSolids_) {
            pushed = pushOutOfAll(mover, part) || pushed;
            continue;
        }
        for (std::uint32_t n = nearStart_[mover]; n < nearStart_[mover + 1]; ++n)
            pushed = pushOutOf(mover, part, nearSolids_[n].index) || pushed;
    }
    return pushed;
}

// A part against every live solid in listing order, as if each were looked at: the bodied ones
// and the scenery its bound now meets (the others cannot push it). A push moves the part, so
// the scenery after the one that pushed is looked up again where the part now stands.
bool PhysicsWorld::pushOutOfAll(std::size_t mover, std::uint32_t part) {
    bool pushed = false;
    std::uint32_t after = 0; // the listing order reached
    for (;;) {
        lookups_.clear();
        for (std::uint32_t i = 0; i < bodiedCount_; ++i)
            if (live_[i]->physicsId_ > after)
                lookups_.emplace_back(live_[i]->physicsId_, i);
        const Aabb bounds = proxies_[part].bounds; // a copy: the scenery met is added to it
        scenerySolids_.overlapping(bounds, [&](std::uint32_t slot) {
            if (scenery_[slot].id <= after)
                return;
            if (const std::uint32_t j = stepIndexOf(slot); j != kGone)
                lookups_.emplace_back(scenery_[slot].id, j);
        });
        std::sort(lookups_.begin(), lookups_.end());
        bool again = false;
        for (const auto& [id, other] : lookups_)
            if (pushOutOf(mover, part, other)) {
                pushed = true;
                after = id;
                again = true;
                break;
            }
        if (!again)
            return pushed;
    }
}

bool PhysicsWorld::pushOutOf(std::size_t mover, std::uint32_t part, std::uint32_t other) {
    if (moverOf_[other] == static_cast<std::int32_t>(mover) || live_[other]->isTrigger ||
        !proxies_[part].bounds.overlaps(proxies_[other].bounds))
        return false;
    const std::optional<Vec3> push = separation(shapes_[part], shapes_[other]);
    if (!push)
        return false;
    meet(mover, moverOf_[other], *push);
    return true;
}

// `push` moves the mover out of the other; a moving other takes its share of it.
void PhysicsWorld::meet(std::size_t mover, std::int32_t other, Vec3 push) {
    const float length = glm::length(push);
    if (!(length > 0.f))
        return;
    const Vec3 normal = push / length;
    Rigidbody& a = *movers_[mover].body;
    if (other < 0) {
        shift(mover, push);
        const float into = glm::dot(a.velocity, normal);
        if (into < 0.f)
            a.velocity -= normal * into;
        return;
    }
    const std::size_t o = static_cast<std::size_t>(other);
    Rigidbody& b = *movers_[o].body;
    const float ia = movers_[mover].inverseMass;
    const float ib = movers_[o].inverseMass;
    const float share = ia / (ia + ib);
    shift(mover, push * share);
    shift(o, -push * (1.f - share));
    const float closing = glm::dot(a.velocity - b.velocity, normal);
    if (closing < 0.f) {
        const float impulse = -closing / (ia + ib);
        a.velocity += normal * (impulse * ia);
        b.velocity -= normal * (impulse * ib);
    }
}

} // namespace engine::physics

#pragma once
// The physics of a running engine, driven in frame step 4: one fixedStep per 0.02 s of
// accumulated game time. A step
//   1. moves every non-kinematic rigid body: velocity += gravity x dt (when useGravity),
//      position += velocity x dt, then rests it on the ground height (below) and out of the
//      solid colliders it ran into (Solid bodies, below);
//   2. finds the trigger contacts by overlap of the shapes as they now stand (so an object
//      placed by setting its position is found as well as a moving body): a trigger collider
//      with any other collider, solid or trigger, when at least one of the two belongs to a
//      rigid body (kinematic or not) and they do not belong to the same one;
//   3. delivers, in this order, exit for the contacts that ended, enter for the new ones and
//      stay for those that went on (so a contact reads enter, stay, stay, ..., exit, with stay
//      first in the step after enter; moving from one zone into the next in a step reads exit
//      from the old one, then enter into the new one). Within a phase, contacts go in the
//      order their colliders were listed (became live); who hears what is in TriggerDelivery.h.
//
// Solid bodies: a moving body's solid colliders do not pass into other solid colliders. Bodies
// move in substeps short enough that none goes further in one than its thinnest solid shape,
// so nothing crosses a wall between two looks, however thin the wall (a car at full speed
// makes about 0.4 m a step). Every body makes a substep's move, then each is pushed out of
// every solid collider it overlaps by the shortest way (the face it ran into) and loses the
// part of its velocity that went into that face, so it stops at a wall met square and slides
// along one met at an angle. Scenery (colliders with no body) and kinematic bodies do not give
// way. Two moving bodies share the push by their masses and meet as a perfectly inelastic
// collision along the push: momentum is kept, the closing speed is lost (two equal cars
// head-on both stop; a light car is shoved by a heavy one). Bodies are taken in the order
// they were listed, so a step is deterministic. A trigger never blocks anything.
//
// Ground: a flat height, none by default; a scene sets it with a PhysicsGround. A body whose
// lowest solid collider reaches below it is lifted so that collider's bottom sits on the
// ground and its downward velocity is zeroed; a body with no solid collider rests with its
// position on the ground. Rays do not hit the ground: it is not a collider.
//
// A collider that stops taking part while in contact (its object deactivated or destroyed,
// the collider disabled or destroyed) ends its contacts at once, from its onDisable: the exit
// is delivered then (for a destroy, when the deferred destroy runs at the end of the frame),
// once, to the sides that have heard the enter and are still live. So a deactivated
// trigger's own components hear nothing more, while the body inside it gets its exit in the
// same frame. A contact whose enter was cut short (a handler switched a side off) only ever
// reports exit to the sides that heard the enter.
//
// Queries: rays and lines meet solid, enabled colliders on active objects, on the layers of
// the mask; triggers are not hit, nor colliders the ray starts inside. A ray walks the scenery's
// grid cell by cell from its origin and stops at the first cell beyond its nearest hit, and
// looks at the bodied colliders one by one; each candidate is tested as it stands now. The grid
// is brought up to date first, so a piece of scenery moved, switched on or off in this frame is
// met where it now stands.
//
// Cost: a step pays for the bodies, not for the city. The scenery (the live colliders with no
// body, which never meet each other) stands in a grid kept from step to step (SceneryGrid.h),
// and each piece of it is looked at again only when something tells that it may have changed:
// it was switched on or off or destroyed (its listing and onDisable), its transform or an
// ancestor's changed (scenery transforms are watched, see Transform::watch), a body came on it
// or above it, or Collider::shapeChanged was called; a changed piece leaves and enters only the
// grid cells that differ. A newly listed collider is looked at again at the next step, so its
// fields may still be set until then. The bodied colliders are paired among themselves and each
// is looked up in the grid; of the scenery a step sees only what lies near them. Which pairs
// are found is the same as looking at every pair, so results do not depend on it.

#include "engine/EngineFwd.h"
#include "engine/loop/EngineSystem.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/ComponentKind.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SceneryGrid.h"
#include "engine/physics/TriggerDelivery.h"
#include "engine/scene/Ref.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine::physics {

inline constexpr int kAllLayers = -1;
inline constexpr float kStandardGravity = -9.81f;

// Whether `layer` (0..31) is in `layerMask` (bit n for layer n).
inline bool inLayerMask(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(layerMask) >> layer) & 1u) != 0;
}

class PhysicsWorld : public EngineSystem {
  public:
    // Binds to the running engine's world when first used.
    PhysicsWorld() = default;
    explicit PhysicsWorld(World& world) : world_(&world) {}

    // The physics of the running engine, when `world` is that engine's world.
    static PhysicsWorld* of(World& world);

    void fixedStep(float dt) override;
    std::int64_t steps() const { return steps_; }

    Vec3 gravity() const { return gravity_; }
    void setGravity(Vec3 g) { gravity_ = g; }
    std::optional<float> groundHeight() const { return ground_; }
    void setGroundHeight(std::optional<float> height);
    // A scene's ground component claims the height while it is live.
    void claimGround(PhysicsGround& ground, float height);
    void releaseGround(PhysicsGround& ground);

    // Nearest solid hit first; `direction` need not be of unit length.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      int layerMask = kAllLayers);
    // Every solid hit along the ray, nearest first; with `Triggers::Hit`, the triggers it
    // crosses too (a walker's body is a trigger, yet a shot must meet it).
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       int layerMask = kAllLayers,
                                       Triggers triggers = Triggers::Pass);
    // The first solid hit on the segment from `start` to `end`.
    std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, int layerMask = kAllLayers);

    // Trigger contacts in force.
    std::size_t contactCount() const;
    bool touching(const Collider& a, const Collider& b) const;

    // Colliders and bodies list themselves here when they become live.
    void add(Collider& collider);
    void add(Rigidbody& body);
    // A listed collider stopped taking part: its contacts end now.
    void colliderDisabled(Collider& collider);
    // A listed collider's own fields changed (Collider::shapeChanged).
    void colliderChanged(Collider& collider);
    // Fields were written that nobody named to the physics (a script's or the console's `set`):
    // every piece of scenery is looked at again before the next step or query.
    void fieldsWritten();
    // A rigid body came or went: the colliders look up which body they belong to again.
    void bodiesChanged() { ++bodyEpoch_; }
    // A body came: the scenery on its object and below it belongs to it from now on.
    void bodyAdded(Rigidbody& body);

    // The scenery's grids, brought up to date (for checks and measures).
    const SceneryGrid& scenerySolids();
    const SceneryGrid& sceneryTriggers();
    // The scenery grid item of a collider, when it is part of the scenery.
    std::optional<std::uint32_t> sceneryItemOf(const Collider& collider);

  private:
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> body; // the body it belongs to, as of the last step
        bool told = false;   // has heard the enter
    };
    struct Contact {
        std::uint64_t key = 0; // ids of the two colliders, lower first
        Side a, b;             // a has the lower id
        bool current = true;
    };
    struct Found {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        Rigidbody* bodyA;
        Rigidbody* bodyB;
    };

    // Collects the listed ones that still take part, in listing order; the rest leave the list
    // (a switched-off one lists itself again when enabled).
    template <class T> static void keepLive(std::vector<Ref<T>>& listed, std::vector<T*>& live) {
        live.clear();
        std::erase_if(listed, [&live](const Ref<T>& ref) {
            T* item = ref.get();
            if (!item)
                return true;
            if (!item->isActiveAndEnabled()) {
                item->listedIn_ = nullptr;
                return true;
            }
            live.push_back(item);
            return false;
        });
    }

    World& world();
    void listExisting();
    // A body moved in this step, with its colliders (indices into live_).
    struct Mover {
        Rigidbody* body;
        std::uint32_t firstPart, partCount;
        float inverseMass;
        float stride; // the longest substep: the thinnest of its solid shapes
        bool solid;   // has a solid collider
    };
    void gatherMovers();
    void collectParts(const GameObject& object, std::size_t mover);
    void integrate(float dt);
    void shift(std::size_t mover, Vec3 delta);
    void restOnGround(std::size_t mover, float ground);
    void pushOutOfSolids(std::size_t mover);
    bool pushOutOnce(std::size_t mover);
    bool pushOutOfAll(std::size_t mover, std::uint32_t part);
    void meet(std::size_t mover, std::int32_t other, Vec3 push);
    void findSolidCandidates(float dt);
    bool pushOutOf(std::size_t mover, std::uint32_t part, std::uint32_t other);
    Rigidbody* bodyOf(const GameObject& object);
    Rigidbody* bodyOf(Collider& collider);

    // ---- the scenery and the bodied colliders, kept between steps
    struct Recheck {
        Ref<Collider> collider;
        std::uint32_t slot;   // its scenery slot + 1 when it was queued, 0 for none
        std::uint64_t serial; // and that slot's serial then
    };
    struct ScenerySlot {
        Ref<Collider> collider;
        std::uint64_t serial = 0; // which filling of the slot this is; 0 while it is free
        std::uint32_t id = 0;     // the collider's physicsId_
        bool trigger = false;     // which grid it stands in
        std::int64_t step = -1;
        std::uint32_t stepIndex = 0; // its place in live_ in that step
        bool told = false;           // a dev build has said it changed unannounced
    };
    struct Bodied {
        std::uint32_t id;
        Ref<Collider> collider;
    };
    void queue(Collider& collider);
    void queueColliders(const GameObject& object, bool below);
    // Brings the scenery and the bodied list up to what the colliders now are; a step also
    // takes the ones switched off since the last off the list.
    void refresh(bool stepping);
    void recheck(const Recheck& r);
    void placeInScenery(Collider& c);
#ifndef NDEBUG
    void checkSceneryTold();
#endif
    void leaveScenery(Collider& c);
    void freeSlot(std::uint32_t slot);
    void enterBodied(Collider& c);
    void leaveBodied(Collider& c);
    SceneryGrid& gridOf(bool trigger) {
        return trigger ? sceneryTriggers_ : scenerySolids_;
    }
    // The bodied colliders of this step, into live_ (listing order), with their bodies.
    void gatherBodied();
    // The place in live_ of a scenery slot, added on first use in a step; kGone for a collider
    // that no longer exists.
    static constexpr std::uint32_t kGone = 0xffffffffu;
    std::uint32_t stepIndexOf(std::uint32_t slot);

    void findContacts();
    void findBodiedPairs();
    void mergeContacts(std::vector<Contact>& ended, std::vector<std::uint64_t>& entered,
                       std::vector<std::uint64_t>& stayed);
    Contact* findContact(std::uint64_t key);
    void deliverToSides(std::uint64_t key, TriggerPhase phase);
    void deliverEnded(const Contact& ended);
    void countContact(Collider* c, int delta);
    std::vector<RaycastHit> hits(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                 bool nearestOnly, Triggers triggers = Triggers::Pass);

    World* world_ = nullptr;
    Vec3 gravity_{0.f, kStandardGravity, 0.f};
    std::optional<float> ground_;
    Ref<PhysicsGround> groundOwner_;
    std::int64_t steps_ = 0;
    std::uint64_t bodyEpoch_ = 1;
    std::uint32_t nextId_ = 1;
    bool listedExisting_ = false;
    bool stepping_ = false;

    ComponentKind<Collider> colliderKind_;
    ComponentKind<Rigidbody> bodyKind_;

    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Contact> contacts_; // sorted by key

    std::vector<Recheck> rechecks_;        // to be looked at again
    std::vector<Ref<Collider>> listedNow_; // listed since the last step: looked at again in it
    std::vector<Ref<Collider>> wentOff_;   // found off since the last step
    std::vector<Ref<Rigidbody>> newBodies_;
    std::vector<ScenerySlot> scenery_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t sceneryCount_ = 0;
    std::uint64_t nextSerial_ = 1;
    SceneryGrid scenerySolids_, sceneryTriggers_;
    std::vector<Bodied> bodied_; // in listing order

    // Per-step scratch (raw pointers live only within one step).
    std::vector<Collider*> live_; // the bodied colliders, then the scenery the step looked at
    std::uint32_t bodiedCount_ = 0;
    std::size_t liveCount_ = 0; // every live collider, scenery and bodied
    std::vector<Shape> shapes_;
    std::vector<Proxy> proxies_;
    std::vector<Rigidbody*> liveBodies_;
    std::vector<Rigidbody*> colliderBodies_; // attached body of live_[i]
    std::vector<Proxy> bodiedProxies_;
    std::vector<BroadPhase::Pair> bodiedPairs_;
    std::vector<Mover> movers_;
    std::vector<std::uint32_t> parts_;  // live_ indices, by mover
    std::vector<std::int32_t> moverOf_; // per live_ index: the mover it belongs to, or -1
    // The solids each mover may meet in this step, when there are too many to look at all.
    bool lookAtAllSolids_ = true;
    std::vector<Proxy> solidProxies_;      // the bodied solids, movers' parts widened
    std::vector<std::uint32_t> solidLive_; // live_ index of each solid proxy
    std::vector<BroadPhase::Pair> solidPairs_;
    struct Near {
        std::uint32_t mover, id, index; // id: listing order; index: into live_
        auto operator<=>(const Near&) const = default;
    };
    std::vector<Near> nearSolids_;
    std::vector<std::uint32_t> nearStart_;                         // per mover, plus an end
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lookups_; // (id, live_ index)
    BroadPhase solidPhase_;
    std::vector<BroadPhase::Pair> candidates_;
    std::vector<Found> found_;
    BroadPhase broadPhase_;
};

} // namespace engine::physics

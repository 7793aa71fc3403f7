#pragma once
// A collider: the shape an object has for the physics. Solid colliders block rays; trigger
// colliders (isTrigger) are crossed by rays and report who is inside them through the
// trigger hooks (Component::onTriggerEnter / Stay / Exit). The shape follows the object's
// transform: position, rotation and lossy scale, with `center` in the object's local space.
//
// A collider takes part while it is enabled on an object active in the hierarchy. It belongs
// to the rigid body on its object or on its nearest parent (attachedRigidbody), if any.
// Subclasses that override onEnable / onDisable must call these first.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace engine {

class Collider : public Component {
  public:
    static void describe(meta::TypeBuilder<Collider>& t);

    bool isTrigger = false;
    Vec3 center{0.f};

    // The shape in world space, as it stands now. Kept from the last time it was worked out
    // while the transform (or an ancestor's) has not changed, nor `center` or the shape's
    // own size: a building's shape is worked out once, not in every step.
    const physics::Shape& worldShape() const;
    // The axis-aligned bound of worldShape(), kept with it.
    const physics::Aabb& bounds() const {
        worldShape();
        return bounds_;
    }
    Rigidbody* attachedRigidbody() const;
    // A ray against this collider alone (whatever its trigger flag): where it first enters.
    std::optional<physics::RayCrossing> raycast(Vec3 origin, Vec3 direction,
                                                float maxDistance) const;

    // Tells the physics that `center`, the shape's own size or `isTrigger` were written while
    // the collider takes part. Only a piece of scenery (no body) needs it: the scenery's grid
    // places it by its bound and hears of its transform changes, but not of writes to its
    // fields. Writes before the first physics step after it was switched on need no call.
    void shapeChanged();

    void onEnable() override;
    void onDisable() override;

  protected:
    // Where the shape stands: `center` in the world, the object's rotation and lossy scale.
    struct Pose {
        Vec3 center;
        Quat rotation;
        Vec3 scale;
    };
    // The shape at a pose, from the subclass's own size.
    virtual physics::Shape shapeAt(const Pose& pose) const = 0;
    // The subclass's own size (a box's edges, a sphere's radius in x): a change to it makes
    // the kept shape stale.
    virtual Vec3 sizeKey() const = 0;

  private:
    Pose worldPose() const;
    friend class physics::PhysicsWorld;
    // The kept world shape and what it was worked out from.
    mutable physics::Shape shape_;
    mutable physics::Aabb bounds_;
    mutable Vec3 shapeCenter_{0.f};
    mutable Vec3 shapeSize_{0.f};
    mutable std::uint64_t shapeChanges_ = 0;
    mutable bool shapeKnown_ = false;
    const physics::PhysicsWorld* listedIn_ = nullptr; // compared only, never followed
    std::uint32_t physicsId_ = 0;                     // order of first listing: ties and pair keys
    std::uint32_t contacts_ = 0;                      // trigger contacts it is part of
    std::uint32_t liveIndex_ = 0;                     // its place among a step's live colliders
    std::int64_t liveStep_ = -1;                      // the step that place belongs to
    std::uint32_t scenerySlot_ = 0;                   // its scenery slot + 1, or 0: not scenery
    bool bodied_ = false;                             // in the physics' list of bodied colliders
    // The body it belongs to, as last looked up, and the counts that lookup holds for: no
    // object re-parented, no body come or gone since.
    Ref<Rigidbody> body_;
    bool hasBody_ = false;
    bool bodyKnown_ = false;
    std::uint64_t bodyReparentings_ = 0;
    std::uint64_t bodyEpoch_ = 0;
};

} // namespace engine

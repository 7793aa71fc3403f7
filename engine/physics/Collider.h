#pragma once
// A collider: the shape an object has for the physics. Solid colliders block rays; trigger
// colliders (isTrigger) are crossed by rays and report who is inside them through the
// trigger hooks (Component::onTriggerEnter / Stay / Exit). The shape follows the object's
// transform: position, rotation and lossy scale, with `center` in the object's local space.
//
// A collider takes part while it is enabled on an object active in the hierarchy. It belongs
// to the rigid body on its object or on its nearest parent (attachedRigidbody), if any.
// Subclasses that override onEnable / onDisable must call these first.

#include "engine/core/Math.h"
#include "engine/physics/Geometry.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>

namespace engine {

class Rigidbody;

namespace meta {
template <class T> class TypeBuilder;
}
namespace physics {
class PhysicsWorld;
}

class Collider : public Component {
  public:
    static void describe(meta::TypeBuilder<Collider>& t);

    bool isTrigger = false;
    Vec3 center{0.f};

    // The shape in world space, as it stands now.
    virtual physics::Shape worldShape() const = 0;
    physics::Aabb bounds() const { return worldShape().bounds(); }
    Rigidbody* attachedRigidbody() const;
    // A ray against this collider alone (whatever its trigger flag): where it first enters.
    std::optional<physics::RayCrossing> raycast(Vec3 origin, Vec3 direction,
                                                float maxDistance) const;

    void onEnable() override;
    void onDisable() override;

  protected:
    // Where the shape stands: `center` in the world, the object's rotation and lossy scale.
    struct Pose {
        Vec3 center;
        Quat rotation;
        Vec3 scale;
    };
    Pose worldPose() const;

  private:
    friend class physics::PhysicsWorld;
    const physics::PhysicsWorld* listedIn_ = nullptr; // compared only, never followed
    std::uint32_t physicsId_ = 0;                     // order of first listing: ties and pair keys
    std::uint32_t contacts_ = 0;                      // trigger contacts it is part of
    std::uint32_t liveIndex_ = 0;                     // its place among a step's live colliders
    std::int64_t liveStep_ = -1;                      // the step that place belongs to
};

} // namespace engine

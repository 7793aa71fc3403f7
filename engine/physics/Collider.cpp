/*
 * Turns a collider's fields and its object's transform into a world-space shape, and tells the
 * physics world when the collider comes, goes or is edited. worldPose places the centre, the
 * subclass's shapeAt builds the shape from that pose, and worldShape keeps the result with its
 * bound until an input changes. Ray tests read that kept shape. The enable, change and disable
 * hooks do nothing when PhysicsWorld::of finds no physics for this world.
 */
#include "engine/physics/Collider.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

#include <cstring>

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject().getComponentInParent<Rigidbody>();
}

Collider::Pose Collider::worldPose() const {
    const Transform& t = transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    const Vec3 scale = t.lossyScale();
    // Scale comes first, then rotation, then translation: at position (10,0,0), unrotated, with
    // scale 2, a centre of (1,0,0) lands at (12,0,0).
    return {position + rotation * (scale * center), rotation, scale};
}

namespace {
bool sameBits(Vec3 a, Vec3 b) {
    // With ==, a NaN field would never match itself and the shape would be rebuilt on every call.
    return std::memcmp(&a, &b, sizeof a) == 0; // NaNs and signed zeros as they are
}
} // namespace

const physics::Shape& Collider::worldShape() const {
    const std::uint64_t changes = gameObject().transform().changes();
    const Vec3 size = sizeKey();
    if (!shapeKnown_ || shapeChanges_ != changes || !sameBits(shapeCenter_, center) ||
        !sameBits(shapeSize_, size)) {
        shape_ = shapeAt(worldPose());
        // Stored in the same step as the shape, because the physics world reads bounds_ directly
        // right after calling worldShape().
        bounds_ = shape_.bounds();
        shapeChanges_ = changes;
        shapeCenter_ = center;
        shapeSize_ = size;
        shapeKnown_ = true;
    }
    return shape_;
}

std::optional<physics::RayCrossing> Collider::raycast(Vec3 origin, Vec3 direction,
                                                      float maxDistance) const {
    const float length = glm::length(direction);
    // Written as negated comparisons so that a NaN length or reach is a miss too.
    if (!(length > 1e-12f) || !(maxDistance > 0.f))
        return std::nullopt;
    // Dividing by the length keeps maxDistance in world units: a direction of (0,0,5) does not
    // stretch the reach.
    return physics::intersectRay(worldShape(), origin, direction / length, maxDistance);
}

void Collider::onEnable() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->add(*this);
}

void Collider::shapeChanged() {
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->colliderChanged(*this);
}

void Collider::onDisable() {
    // Contacts end here, with their exit hooks, and do not wait for the next step.
    if (auto* physics = physics::PhysicsWorld::of(world()))
        physics->colliderDisabled(*this);
}

void Collider::describe(meta::TypeBuilder<Collider>& t) {
    t.field("isTrigger", &Collider::isTrigger)
        .help("a trigger reports who is inside it and blocks nothing; false: a solid that stops "
              "bodies and rays")
        .field("center", &Collider::center)
        .help("the shape's centre in the object's local space")
        .property("enabled", &Component::enabled, &Component::setEnabled)
        .help("takes part in physics while enabled on an active object")
        .computed<Ref<Rigidbody>>("attachedRigidbody",
                                  [](Collider& c) { return Ref<Rigidbody>(c.attachedRigidbody()); })
        .help("the body it moves with: its object's or the nearest parent's; null for scenery");
}

} // namespace engine

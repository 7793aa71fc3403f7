/*
 * Builds the world-space shape of a box or sphere collider from its own size and the pose handed
 * in, and describes the size field of each type. Each shape is worked out afresh from the pose.
 */
#include "engine/physics/PrimitiveColliders.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

physics::Shape BoxCollider::shapeAt(const Pose& pose) const {
    physics::Box box;
    box.center = pose.center;
    box.axes[0] = pose.rotation * math::right();
    box.axes[1] = pose.rotation * math::up();
    box.axes[2] = pose.rotation * math::forward();
    // The absolute value keeps a mirrored object's half extents positive: an edge of 2 under a
    // scale of -3 gives 3, not -3.
    box.half = glm::abs(size * pose.scale) * 0.5f;
    return physics::Shape::of(box);
}

void BoxCollider::describe(meta::TypeBuilder<BoxCollider>& t) {
    t.base<Collider>()
        .field("size", &BoxCollider::size)
        .help("the box's edges along its own axes, before the object's scale");
}

physics::Shape SphereCollider::shapeAt(const Pose& pose) const {
    const Vec3 s = glm::abs(pose.scale);
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, -3, 2) becomes
    // 1.5.
    const float scale = std::max({s.x, s.y, s.z});
    return physics::Shape::of(physics::Sphere{pose.center, std::fabs(radius) * scale});
}

void SphereCollider::describe(meta::TypeBuilder<SphereCollider>& t) {
    t.base<Collider>()
        .field("radius", &SphereCollider::radius)
        .help("the sphere's radius, scaled by the object's largest axis");
}

} // namespace engine

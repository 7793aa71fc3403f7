#pragma once
// What a ray or line test found: the collider, where the ray entered it, the surface normal
// there and the distance from the ray's origin. An empty record (no collider) is a miss; a
// record whose collider has since been destroyed reads as empty too.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"

namespace engine::physics {

// Whether a ray query passes through trigger colliders (the default) or meets them too.
enum class Triggers { Pass, Hit };

struct RaycastHit {
    static void describe(meta::TypeBuilder<RaycastHit>& t);

    Ref<Collider> collider;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;

    explicit operator bool() const { return static_cast<bool>(collider); }
    GameObject* gameObject() const;
    Rigidbody* rigidbody() const;
};

} // namespace engine::physics

/*
 * Stateless vector work on the ground plane, x and z. The walk functions replace a body's
 * horizontal velocity and keep its vertical one, while sceneryBetween casts level rays along the
 * way. Lengths come from flatOffset, so a height difference never counts.
 */
#include "kits/shooter/GroundWalk.h"

#include "engine/physics/Queries.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace kits::shooter {

namespace {

constexpr float kLookHeight = 1.f;
constexpr float kClimbable = 0.5f; // a face turned up this much is a slope, not a wall

} // namespace

engine::Vec3 flatOffset(engine::Vec3 from, engine::Vec3 to) {
    return {to.x - from.x, 0.f, to.z - from.z};
}

bool walkToward(engine::Rigidbody& body, engine::Vec3 position, engine::Vec3 aim, float speed) {
    const engine::Vec3 offset = flatOffset(position, aim);
    const float length = glm::length(offset);
    // Written negated so that a NaN length is refused too, as well as one too short to divide by.
    if (!(length > 1e-5f))
        return false;
    // An offset of (3, 0, 4) has length 5; at speed 4.5 the step is (2.7, 0, 3.6).
    const engine::Vec3 step = offset / length * speed;
    body.velocity = {step.x, body.velocity.y, step.z};
    return true;
}

void haltWalk(engine::Rigidbody& body) {
    body.velocity = {0.f, body.velocity.y, 0.f};
}

bool sceneryBetween(engine::Vec3 from, engine::Vec3 to, float halfWidth) {
    const engine::Vec3 start{from.x, from.y + kLookHeight, from.z};
    const engine::Vec3 offset = flatOffset(from, to);
    const float length = glm::length(offset);
    if (!(length > 1e-4f))
        return false;
    const engine::Vec3 along = offset / length;
    const engine::Vec3 side{along.z, 0.f, -along.x};
    const float shifts[] = {0.f, halfWidth, -halfWidth};
    // All hits are needed, not just the nearest: a body in front must not hide a wall behind it.
    for (int i = 0; i < (halfWidth > 0.f ? 3 : 1); ++i)
        for (const engine::physics::RaycastHit& hit :
             engine::physics::raycastAll(start + side * shifts[i], along, length))
            if (!hit.rigidbody() && hit.normal.y < kClimbable)
                return true;
    return false;
}

} // namespace kits::shooter

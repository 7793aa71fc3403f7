/*
 * Forwards each ray or line test to the physics of the running engine, which is looked up afresh
 * on each call, so no pointer outlives a run. The forms that fill a record share one convention:
 * an empty optional becomes an empty record, and the record's own bool is the result.
 */
#include "engine/physics/Queries.h"

#include "engine/loop/Engine.h"

namespace engine::physics {

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    PhysicsWorld* physics = engine::runSystem<engine::physics::PhysicsWorld>();
    return physics ? physics->raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}

bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    // The record is overwritten on a miss too, so one reused between calls does not keep the
    // collider of an earlier hit.
    hit = raycast(origin, direction, maxDistance, layerMask).value_or(RaycastHit{});
    return static_cast<bool>(hit);
}

std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask,
                                   Triggers triggers) {
    PhysicsWorld* physics = engine::runSystem<engine::physics::PhysicsWorld>();
    return physics ? physics->raycastAll(origin, direction, maxDistance, layerMask, triggers)
                   : std::vector<RaycastHit>{};
}

bool linecast(Vec3 start, Vec3 end, int layerMask) {
    RaycastHit ignored;
    return linecast(start, end, ignored, layerMask);
}

bool linecast(Vec3 start, Vec3 end, RaycastHit& hit, int layerMask) {
    PhysicsWorld* physics = engine::runSystem<engine::physics::PhysicsWorld>();
    hit = physics ? physics->linecast(start, end, layerMask).value_or(RaycastHit{}) : RaycastHit{};
    return static_cast<bool>(hit);
}

} // namespace engine::physics

/*
 * Publishes the physics components, the ray hit record and a set of static operations under the
 * name "Physics" to the type registry. The small functions here adapt those statics to plain
 * signatures, reaching the running physics world anew on each gravity access.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/PhysicsGround.h"
#include "engine/physics/PrimitiveColliders.h"
#include "engine/physics/Queries.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics {

namespace {

// Holds nothing: it only gives the registry a type to hang the statics on.
struct PhysicsStatics {};

Vec3 gravity() {
    PhysicsWorld* physics = engine::runSystem<engine::physics::PhysicsWorld>();
    // Without a running physics world a read yields this default, while setGravity drops the value
    // it is given.
    return physics ? physics->gravity() : Vec3(0.f, kStandardGravity, 0.f);
}
void setGravity(Vec3 g) {
    if (PhysicsWorld* physics = engine::runSystem<engine::physics::PhysicsWorld>())
        physics->setGravity(g);
}
bool raycastOp(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    // Only whether something was hit goes out; the hit record is discarded.
    return raycast(origin, direction, maxDistance, layerMask).has_value();
}
bool linecastOp(Vec3 start, Vec3 end, int layerMask) {
    return linecast(start, end, layerMask);
}

} // namespace

void registerTypes(meta::Registry& r) {
    r.add<Collider>("Collider");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<Rigidbody>("Rigidbody");
    r.add<PhysicsGround>("PhysicsGround");
    r.add<RaycastHit>("RaycastHit");
    // The tag struct has no describe function, so its description is passed in here.
    r.add<PhysicsStatics>("Physics", [](meta::TypeBuilder<PhysicsStatics>& t) {
        t.staticProperty("gravity", &gravity, &setGravity)
            .help("the pull on every body, metres a second per second")
            .staticOp("Raycast", &raycastOp)
            .help("the nearest solid hit along a ray from a point, within a reach, on a layer mask")
            .staticOp("Linecast", &linecastOp)
            .help("the first solid hit on the segment between two points");
    });
}

} // namespace engine::physics

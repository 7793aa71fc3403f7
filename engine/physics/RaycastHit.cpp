/*
 * Answers which object and which body a hit belongs to, and describes the record's fields. Only
 * the collider reference is stored; object and body are derived from it on each request, so they
 * follow the collider's present state.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine::physics {

GameObject* RaycastHit::gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    // The reference is resolved once and tested before use, since it gives null for a miss or a
    // destroyed collider. A collider without a body also yields null.
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
}

void RaycastHit::describe(meta::TypeBuilder<RaycastHit>& t) {
    // The two computed entries go through the methods above, so their null cases match.
    t.field("collider", &RaycastHit::collider)
        .help("the collider that was hit, or null on a miss")
        .field("point", &RaycastHit::point)
        .help("where the ray met it, in the world")
        .field("normal", &RaycastHit::normal)
        .help("the surface's outward unit normal there")
        .field("distance", &RaycastHit::distance)
        .help("how far along the ray the hit lies")
        .computed<Ref<GameObject>>("gameObject",
                                   [](RaycastHit& h) { return Ref<GameObject>(h.gameObject()); })
        .help("the object hit, or null when the ray hit nothing")
        .computed<Ref<Rigidbody>>("rigidbody",
                                  [](RaycastHit& h) { return Ref<Rigidbody>(h.rigidbody()); })
        .help("the body of the collider hit, or null");
}

} // namespace engine::physics

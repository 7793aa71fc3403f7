#include "kits/shooter/GroundWalk.h"

#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

namespace kits::shooter {

engine::Vec3 flatOffset(engine::Vec3 from, engine::Vec3 to) {
    return {to.x - from.x, 0.f, to.z - from.z};
}

bool walkToward(engine::Rigidbody& body, engine::Vec3 position, engine::Vec3 aim, float speed) {
    const engine::Vec3 offset = flatOffset(position, aim);
    const float length = glm::length(offset);
    if (!(length > 1e-5f))
        return false;
    const engine::Vec3 step = offset / length * speed;
    body.velocity = {step.x, body.velocity.y, step.z};
    return true;
}

void haltWalk(engine::Rigidbody& body) {
    body.velocity = {0.f, body.velocity.y, 0.f};
}

} // namespace kits::shooter

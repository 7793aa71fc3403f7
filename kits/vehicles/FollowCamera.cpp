/*
 * Places its object at an offset turned with the target's heading, then faces it towards the
 * target. lateUpdate takes the goal from desiredPosition and either jumps there or closes part of
 * the gap; joined_ remembers the last target followed and so decides between the two. With no
 * target the object stays put.
 */
#include "kits/vehicles/FollowCamera.h"

#include "engine/loop/Run.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/time/Time.h"

#include <cmath>

namespace kits::vehicles {

void FollowCamera::describe(engine::meta::TypeBuilder<FollowCamera>& t) {
    t.computed<bool>(
         "enabled", [](FollowCamera& c) { return c.enabled(); },
         [](FollowCamera& c, bool on) { c.setEnabled(on); })
        .help("the component's own switch; off, the camera stays where it is")
        .field("target", &FollowCamera::target)
        .help("the object it follows")
        .field("offset", &FollowCamera::offset)
        .help("where it sits, in the target's own space")
        .field("smoothSpeed", &FollowCamera::smoothSpeed)
        .help("how quickly it closes on where it should be (higher is stiffer)");
}

engine::Vec3 FollowCamera::desiredPosition() const {
    const engine::GameObject* followed = target.get();
    if (!followed)
        return transform().position();
    const engine::Transform& t = followed->transform();
    const float yaw = t.eulerAngles().y;
    return t.position() + engine::math::angleAxis(yaw, engine::math::up()) * offset;
}

void FollowCamera::lateUpdate() {
    engine::GameObject* followed = target.get();
    if (!followed)
        return;
    const engine::Vec3 goal = desiredPosition();
    const float dt = engine::runTime().deltaTime;
    const bool join = joined_.get() != followed || smoothSpeed <= 0.f;
    joined_ = followed;
    if (join) {
        transform().setPosition(goal);
    } else {
        // Exponential easing, so the pace hardly depends on the frame rate: speed 5 at 0.02 s
        // closes about 9.5% of the gap, and a frame of no time closes none.
        const float blend = 1.f - std::exp(-smoothSpeed * dt);
        transform().setPosition(glm::mix(transform().position(), goal, blend));
    }
    const engine::Vec3 look = followed->transform().position();
    // From the target's own position there is no direction to look in, so the rotation is left as
    // it was.
    if (engine::math::distance(look, transform().position()) > 1e-4f)
        transform().lookAt(look);
}

} // namespace kits::vehicles

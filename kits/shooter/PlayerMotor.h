#pragma once
// Walking for the on-foot player without touch controls (scenarios, the console game): on
// the rig's body, WalkTo sets a point, and each frame the object's Rigidbody is given a
// horizontal velocity of walkSpeed toward it on the ground plane (the physics steps move it;
// gravity keeps the vertical part) until it is within stopDistance, where it stops.
//
// A kinematic body is a player the game froze, and an inactive object is a player not on
// foot: the motor leaves the body alone then, and the walk goes on once it may move again.
// Disabling the motor stops the body without forgetting the point.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

#include <optional>

namespace engine {
class Rigidbody;
namespace meta {
template <class T> class TypeBuilder;
}
} // namespace engine

namespace kits::shooter {

class PlayerMotor : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<PlayerMotor>& t);

    float walkSpeed = 4.5f;   // metres a second
    float stopDistance = 1.f; // how close a walk must get, on the ground plane

    // Walks for `point` (its height is ignored) from the next frame on.
    void WalkTo(engine::Vec3 point);
    // Ends the walk and stands still.
    void Stop();
    bool isWalking() const { return destination_.has_value(); }

    void update() override;
    void onDisable() override;

  private:
    void halt(engine::Rigidbody& body);

    std::optional<engine::Vec3> destination_;
};

} // namespace kits::shooter

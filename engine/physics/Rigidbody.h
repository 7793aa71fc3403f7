#pragma once
// A rigid body: moves its object under gravity and its own velocity in each physics step,
// unless it is kinematic (then only what sets the transform moves it). Colliders on its
// object and on descendants without a body of their own belong to it.
//
// A body's solid colliders stop at the scene's ground height and at other solid colliders,
// and two moving bodies push each other by their masses (see PhysicsWorld). A mass of zero
// or less counts as 1.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
  public:
    static void describe(meta::TypeBuilder<Rigidbody>& t);

    bool isKinematic = false;
    float mass = 1.f;
    bool useGravity = true;
    Vec3 velocity{0.f};

    void awake() override;
    void onEnable() override;
    void onDestroy() override;

  private:
    friend class physics::PhysicsWorld;
    const physics::PhysicsWorld* listedIn_ = nullptr; // compared only, never followed
};

} // namespace engine

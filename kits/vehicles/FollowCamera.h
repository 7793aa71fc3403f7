#pragma once
// The chase camera: each late update (after the vehicles moved) it closes in on the followed
// target's position plus `offset`, and looks at the target. The offset is taken in the
// target's heading (yaw only), so (0, 3, -7) stays behind and above a car as it turns.
// `smoothSpeed` is how quickly the gap closes (per second); 0 or less snaps. A newly
// followed target is joined at once, so switching vehicles never sweeps across the level.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace kits::vehicles {

class FollowCamera : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<FollowCamera>& t);

    engine::Ref<engine::GameObject> target;
    engine::Vec3 offset{0.f, 3.f, -7.f};
    float smoothSpeed = 5.f;

    // Where the camera is heading for, given the target as it stands now.
    engine::Vec3 desiredPosition() const;

    void lateUpdate() override;

  private:
    engine::Ref<engine::GameObject> joined_;
};

} // namespace kits::vehicles

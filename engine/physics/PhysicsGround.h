#pragma once
// The flat ground of a scene: while this component is live, the physics world's ground
// height is `height`, so falling bodies come to rest on it. A scene carries one; when it goes
// away with its scene, the world has no ground again (unless another one took over).

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsGround : public Component {
  public:
    static void describe(meta::TypeBuilder<PhysicsGround>& t);

    float height() const { return height_; }
    void setHeight(float height);

    void onEnable() override;
    void onDisable() override;

  private:
    float height_ = 0.f;
};

} // namespace engine

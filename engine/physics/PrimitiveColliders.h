#pragma once
// The two collider shapes: a box (`size`, full edge lengths, oriented with the object) and a
// sphere (`radius`, scaled by the largest axis of the lossy scale), both around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    static void describe(meta::TypeBuilder<BoxCollider>& t);

    Vec3 size{1.f};

    physics::Shape worldShape() const override;
};

class SphereCollider : public Collider {
  public:
    static void describe(meta::TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;

    physics::Shape worldShape() const override;
};

} // namespace engine

#pragma once
// The two collider shapes: a box (`size`, full edge lengths, oriented with the object) and a
// sphere (`radius`, scaled by the largest axis of the lossy scale), both around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    static void describe(meta::TypeBuilder<BoxCollider>& t);

    Vec3 size{1.f};

  protected:
    physics::Shape shapeAt(const Pose& pose) const override;
    Vec3 sizeKey() const override { return size; }
};

class SphereCollider : public Collider {
  public:
    static void describe(meta::TypeBuilder<SphereCollider>& t);

    float radius = 0.5f;

  protected:
    physics::Shape shapeAt(const Pose& pose) const override;
    Vec3 sizeKey() const override { return {radius, 0.f, 0.f}; }
};

} // namespace engine

#pragma once
// Position, rotation and scale of a scene object relative to its parent, plus the anchored
// position that interface elements (rectangle transforms) are placed by.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 e) { localRotation_ = math::fromEuler(e); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(Vec3 e) { setRotation(math::fromEuler(e)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * math::forward(); }
    Vec3 right() const { return rotation() * math::right(); }
    Vec3 up() const { return rotation() * math::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees) {
        localRotation_ = localRotation_ * math::fromEuler(eulerDegrees);
    }
    void lookAt(Vec3 worldTarget, Vec3 worldUp = math::up());

    // Rectangle transform: anchored position of an interface element.
    bool isRect() const { return isRect_; }
    void setRect(bool rect) { isRect_ = rect; }
    Vec2 anchoredPosition() const { return {anchored_.x, anchored_.y}; }
    void setAnchoredPosition(Vec2 p) { anchored_ = {p.x, p.y, anchored_.z}; }
    Vec3 anchoredPosition3D() const { return anchored_; }
    void setAnchoredPosition3D(Vec3 p) { anchored_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

  private:
    GameObject* owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_ = math::identity();
    Vec3 localScale_{1.f};
    bool isRect_ = false;
    Vec3 anchored_{0.f};
    Vec2 sizeDelta_{100.f, 100.f};
};

} // namespace engine

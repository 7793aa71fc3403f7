#pragma once
// Position, rotation and scale of a scene object relative to its parent, plus the anchored
// position that interface elements (rectangle transforms) are placed by.
//
// The world pose (position, rotation, lossy scale) is worked out from the parent's when first
// asked for and kept until it may have changed: a change of the local pose marks the transform
// and every descendant stale, as does a new parent. A stale transform's descendants are all
// stale, so marking stops at one already stale and a moving body costs little however often
// it is moved. The kept pose is computed by the same steps as a fresh one, so it is the same to
// the bit. changes() counts the changes that may have moved the world pose (its own, an
// ancestor's, a new parent): something that caches a world-space value keyed on it (a
// collider's shape) knows the value still holds while the count stands.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>

namespace engine {

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 e) {
        localRotation_ = math::fromEuler(e);
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }

    Vec3 position() const { return worldPose().position; }
    void setPosition(Vec3 world);
    Quat rotation() const { return worldPose().rotation; }
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(Vec3 e) { setRotation(math::fromEuler(e)); }
    Vec3 lossyScale() const { return worldPose().scale; }

    Vec3 forward() const { return rotation() * math::forward(); }
    Vec3 right() const { return rotation() * math::right(); }
    Vec3 up() const { return rotation() * math::up(); }

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(Vec3 eulerDegrees) {
        localRotation_ = localRotation_ * math::fromEuler(eulerDegrees);
        changed();
    }
    void lookAt(Vec3 worldTarget, Vec3 worldUp = math::up());

    // Counts the changes that may have moved the world pose (see the top of this file).
    std::uint64_t changes() const { return changes_; }
    // Something keeps a world-space value of this object between frames (the physics, for a
    // piece of scenery): from now on each change that may move it also counts in the world's
    // watchedChanges(), and the first one puts the object in the world's list of watched moves
    // (World::takeWatchedMoves), once; watching it again after taking the list hears the next.
    void watch() {
        watched_ = true;
        moveListed_ = false;
    }
    // The world calls this when the object is given another parent (or none).
    void parentChanged() { changed(); }

    // Rectangle transform: anchored position of an interface element.
    bool isRect() const { return isRect_; }
    void setRect(bool rect) { isRect_ = rect; }
    Vec2 anchoredPosition() const { return {anchored_.x, anchored_.y}; }
    void setAnchoredPosition(Vec2 p) { anchored_ = {p.x, p.y, anchored_.z}; }
    Vec3 anchoredPosition3D() const { return anchored_; }
    void setAnchoredPosition3D(Vec3 p) { anchored_ = p; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

    // Where the element sits on a screen taller than wide, when its scene gives it a place
    // there (engine/ui/Layout.h lays it out); a part left unset keeps the landscape one.
    // `loadedAt` is the anchored position as loaded: what a tween or a script moves it by
    // from there moves it upright too.
    struct Portrait {
        std::optional<Vec2> anchoredPosition;
        std::optional<Vec2> sizeDelta;
        Vec2 loadedAt{0.f};
    };
    const std::optional<Portrait>& portrait() const { return portrait_; }
    void setPortrait(std::optional<Portrait> p) { portrait_ = p; }

  private:
    struct Pose {
        Vec3 position{0.f};
        Quat rotation = math::identity();
        Vec3 scale{1.f};
    };
    const Pose& worldPose() const {
        if (stale_)
            refreshWorldPose();
        return world_;
    }
    void refreshWorldPose() const;
    void changed();

    GameObject* owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_ = math::identity();
    Vec3 localScale_{1.f};
    bool isRect_ = false;
    Vec3 anchored_{0.f};
    Vec2 sizeDelta_{100.f, 100.f};
    std::optional<Portrait> portrait_;
    std::uint64_t changes_ = 0;
    bool watched_ = false;
    bool moveListed_ = false; // in the world's list of watched moves since last watched
    mutable bool stale_ = true;
    mutable Pose world_;
};

} // namespace engine

#pragma once
// Fades and locks a whole subtree of an interface at once. Groups nest: the alphas multiply,
// and one group that is not interactable locks every selectable below it.

#include "engine/EngineFwd.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
  public:
    static void describe(meta::TypeBuilder<CanvasGroup>& t);

    float alpha() const { return alpha_; }
    void setAlpha(float alpha); // clamped to 0..1

    bool interactable = true;
    bool blocksRaycasts = true;

  private:
    float alpha_ = 1.f;
};

// The product of the alphas of every enabled group on `object` and above it.
float groupAlpha(const GameObject& object);
// False when an enabled group on `object` or above it is not interactable.
bool groupsAllowInteraction(const GameObject& object);
// False when an enabled group on `object` or above it lets touches through.
bool groupsBlockRaycasts(const GameObject& object);

} // namespace engine::ui

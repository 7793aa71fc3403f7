/*
 * Works out how the canvas groups on an object and its ancestors combine: opacity as a product,
 * the two switches as a logical and. Nothing is cached; each query climbs the parent chain again,
 * so a changed group counts from the next call. Disabled groups have no effect.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

void CanvasGroup::describe(meta::TypeBuilder<CanvasGroup>& t) {
    t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha)
        .help("opacity of the group and everything under it, 0 to 1")
        .field("interactable", &CanvasGroup::interactable)
        .help("whether it answers presses (greyed out when not)")
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .help("whether the group's elements catch presses");
    describeEnabled(t);
}

void CanvasGroup::setAlpha(float alpha) {
    // Keeping each alpha within 0 to 1 means a nested group can only lower the product in
    // groupAlpha().
    alpha_ = clamp01(alpha);
}

float groupAlpha(const GameObject& object) {
    float alpha = 1.f;
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled())
                alpha *= g->alpha();
    // Two nested groups at 0.5 give 0.25; with no enabled group the result stays 1.
    return alpha;
}

namespace {
// No enabled group on `object` or above it has `flag` off.
bool allGroupsAllow(const GameObject& object, bool CanvasGroup::*flag) {
    // The member pointer picks the switch to test, so both queries share one climb, which ends at
    // the first group that refuses. Alpha plays no part: a group at 0 still allows presses.
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* g : o->getComponents<CanvasGroup>())
            if (g->enabled() && !(g->*flag))
                return false;
    return true;
}
} // namespace

bool groupsAllowInteraction(const GameObject& object) {
    return allGroupsAllow(object, &CanvasGroup::interactable);
}

bool groupsBlockRaycasts(const GameObject& object) {
    return allGroupsAllow(object, &CanvasGroup::blocksRaycasts);
}

} // namespace engine::ui

/*
 * Switches the whole object that carries it through operations registered by name; Show and Hide
 * both go through SetActive.
 */
#include "engine/ui/Panel.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

void Panel::describe(meta::TypeBuilder<Panel>& t) {
    t.op("Show", &Panel::Show).op("Hide", &Panel::Hide).op("SetActive", &Panel::SetActive);
}

void Panel::Show() {
    SetActive(true);
}
void Panel::Hide() {
    SetActive(false);
}
void Panel::SetActive(bool active) {
    gameObject().setActive(active);
}

} // namespace engine::ui

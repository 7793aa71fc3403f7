/*
 * Switches the component's whole object on or off under the names that scene bindings call; Show
 * and Hide go through SetActive, so the switching happens in one place.
 */
#include "engine/ui/Panel.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine::ui {

void Panel::describe(meta::TypeBuilder<Panel>& t) {
    t.op("Show", &Panel::Show)
        .help("shows the panel")
        .op("Hide", &Panel::Hide)
        .help("hides the panel")
        .op("SetActive", &Panel::SetActive)
        .help("shows or hides the panel");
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

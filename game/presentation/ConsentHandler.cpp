/*
 * Backs a dialog's buttons: two open links set in the scene data, and two hide the dialog found at
 * start.
 */
#include "game/presentation/ConsentHandler.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "kits/device/Application.h"

namespace game {

void ConsentHandler::start() {
    // Overwrites whatever the scene data put in `dilog`, so the dialog must remain the first child
    // when children are reordered.
    dilog = engine::Ref<engine::GameObject>(gameObject().child(0));
}

void ConsentHandler::openPrivacyPolicy() {
    kits::device::Application::openURL(PrivacyPolicyLink);
}

void ConsentHandler::openTermPolicy() {
    kits::device::Application::openURL(TermConditionsLink);
}

// Does exactly what `No` does; code that needs the player's choice can't get it from here.
void ConsentHandler::Yes() {
    engine::setActive(dilog, false);
}

void ConsentHandler::No() {
    engine::setActive(dilog, false);
}

void ConsentHandler::describe(engine::meta::TypeBuilder<ConsentHandler>& t) {
    t.field("PrivacyPolicyLink", &ConsentHandler::PrivacyPolicyLink)
        .field("TermConditionsLink", &ConsentHandler::TermConditionsLink)
        .field("dilog", &ConsentHandler::dilog)
        .op("openPrivacyPolicy", &ConsentHandler::openPrivacyPolicy)
        .op("openTermPolicy", &ConsentHandler::openTermPolicy)
        .op("Yes", &ConsentHandler::Yes)
        .op("No", &ConsentHandler::No);
}

} // namespace game

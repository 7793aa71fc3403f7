/*
 * Button handlers for a small dialog: two open the links set in the fields, and two hide the
 * dialog. `start` must have run before an answer can hide anything it found, since that is where
 * `dilog` is filled in.
 */
#include "game/presentation/ConsentHandler.h"

#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "kits/device/Application.h"

namespace game {

void ConsentHandler::start() {
    // The dialog is found by its place, so it must stay the first child; whatever the scene put in
    // the field is overwritten.
    dilog = engine::Ref<engine::GameObject>(gameObject().child(0));
}

void ConsentHandler::openPrivacyPolicy() {
    kits::device::Application::openURL(PrivacyPolicyLink);
}

void ConsentHandler::openTermPolicy() {
    kits::device::Application::openURL(TermConditionsLink);
}

// Hides the dialog object and leaves this component's own object as it is.
void ConsentHandler::Yes() {
    engine::setActive(dilog, false);
}

void ConsentHandler::No() {
    engine::setActive(dilog, false);
}

void ConsentHandler::describe(engine::meta::TypeBuilder<ConsentHandler>& t) {
    t.field("PrivacyPolicyLink", &ConsentHandler::PrivacyPolicyLink)
        .help("the privacy policy's address")
        .field("TermConditionsLink", &ConsentHandler::TermConditionsLink)
        .help("the terms and conditions' address")
        .field("dilog", &ConsentHandler::dilog)
        .help("the dialog, this object's first child, found at start")
        .op("openPrivacyPolicy", &ConsentHandler::openPrivacyPolicy)
        .help("opens the privacy policy")
        .op("openTermPolicy", &ConsentHandler::openTermPolicy)
        .help("opens the terms and conditions")
        .op("Yes", &ConsentHandler::Yes)
        .help("closes the dialog")
        .op("No", &ConsentHandler::No)
        .help("closes the dialog");
}

} // namespace game

/*
 * Registers a button's fields and its click operation, decides whether a press counts, and finds a
 * button by path, name or label. A press passes through click(), which checks the component's
 * state and then the canvas groups above it before it invokes onClick. The lookup uses the same
 * two checks to choose among several matches, and label() to compare texts.
 */
#include "engine/ui/Button.h"

#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace engine::ui {

void Button::describe(meta::TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .help("whether it answers presses (greyed out when not)")
        .field("onClick", &Button::onClick)
        .help("the bindings run when it is pressed")
        .op("Click", &Button::click)
        .help("presses it as a player would: runs its click bindings if it is interactable and "
              "shown");
    describeEnabled(t);
}

// Says nothing about being active or enabled, so click() and pick() test that separately.
bool Button::isInteractable() const {
    return interactable && groupsAllowInteraction(gameObject());
}

bool Button::click() {
    if (!isActiveAndEnabled() || !isInteractable())
        return false;
    onClick.invoke();
    return true;
}

const Text* Button::labelText() const {
    const Text* found = nullptr;
    gameObject().visitSubtree(false, [&](const GameObject& o) {
        for (const Text* t : o.getComponents<Text>())
            if (t->enabled()) {
                found = t;
                return false;
            }
        return true;
    });
    return found;
}

// A first text that is empty gives the object's name; later texts are not tried.
std::string Button::label() const {
    const Text* t = labelText();
    return t && !t->text.empty() ? t->text : gameObject().name();
}

namespace {
Button* pick(const std::vector<Button*>& matches) {
    for (Button* b : matches)
        if (b->isActiveAndEnabled() && b->isInteractable())
            return b;
    return matches.empty() ? nullptr : matches.front();
}
} // namespace

Button* findButton(const World& world, std::string_view nameOrPath) {
    if (nameOrPath.starts_with('/')) {
        // A path is final: if it finds no object, or one without a button, the result is null and
        // names are not tried.
        const GameObject* o = world.findByPath(nameOrPath);
        return o ? o->getComponent<Button>() : nullptr;
    }
    std::vector<Button*> byName, byLabel;
    for (Button* b : world.findAll<Button>(true)) {
        if (b->gameObject().name() == nameOrPath)
            byName.push_back(b);
        else if (b->label() == nameOrPath)
            byLabel.push_back(b);
    }
    // Labels count only when no name matches. With a disabled button named "Play" and a pressable
    // one labelled "Play", the disabled one is returned.
    return byName.empty() ? pick(byLabel) : pick(byName);
}

} // namespace engine::ui

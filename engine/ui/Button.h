#pragma once
// A pressable control: its click runs the bindings the scene gave `onClick`.

#include "engine/EngineFwd.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

#include <string>
#include <string_view>

namespace engine::ui {

class Button : public Component {
  public:
    static void describe(meta::TypeBuilder<Button>& t);

    bool interactable = true;
    Event onClick;

    // Its own flag and every canvas group above it allow a press.
    bool isInteractable() const;
    // What a press would do now: run the bindings, if the button is active in the hierarchy,
    // enabled and interactable. Returns whether they ran.
    bool click();

    // The text a player reads on it: its first visible text, else its object's name.
    std::string label() const;
    // That text, or null.
    const Text* labelText() const;
};

// The button a scenario's `press` names: an object path ("/Canvas/Play"), else an object name,
// else a label. Of several matches the first that can be pressed now wins, else the first one.
Button* findButton(const World& world, std::string_view nameOrPath);

} // namespace engine::ui

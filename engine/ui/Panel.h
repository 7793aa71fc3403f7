#pragma once
// An interface panel that buttons open and close through their scene bindings: a binding
// names a component's operation, so the panel's own object carries this one to be switched.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

namespace engine::ui {

class Panel : public Component {
  public:
    static void describe(meta::TypeBuilder<Panel>& t);

    void Show();
    void Hide();
    void SetActive(bool active);
};

} // namespace engine::ui

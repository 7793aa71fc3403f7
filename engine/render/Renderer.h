#pragma once
// Something drawn: switching it off hides its object without deactivating it (the object's
// scripts, colliders and paths go on). `material` names the material it draws with.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine::render {

class Renderer : public Component {
  public:
    static void describe(meta::TypeBuilder<Renderer>& t);

    std::string material;

    // Drawn this frame: enabled on an active object.
    bool isVisible() const { return isActiveAndEnabled(); }
};

} // namespace engine::render

#pragma once
// A line (or block) of text on an interface.

#include "engine/core/Math.h"
#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine::ui {

class Text : public Component {
  public:
    static void describe(meta::TypeBuilder<Text>& t);

    std::string text;
    Color color{};
};

} // namespace engine::ui

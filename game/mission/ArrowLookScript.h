#pragma once
// A direction arrow's marker: it only marks the arrow object, with no behaviour of its own.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

namespace game {

class ArrowLookScript : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<ArrowLookScript>&) {}
};

} // namespace game

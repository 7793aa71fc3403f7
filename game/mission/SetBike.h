#pragma once
// Holds the HUD bike-exit button's handler.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"

namespace game {

class SetBike : public engine::Component {
  public:
    // Dismounts the level's kept bike.
    void Bikeexit();

    static void describe(engine::meta::TypeBuilder<SetBike>& t);
};

} // namespace game

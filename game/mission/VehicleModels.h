#pragma once
// Model selectors: when enabled, each shows the one model the player chose this run (bike or
// car, 1-based in the game-wide state). Neither hides the other models; the scene starts them
// hidden.

#include "engine/meta/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace game {

class BikeManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> bikes; // item i is bike number i + 1

    void onEnable() override;

    static void describe(engine::meta::TypeBuilder<BikeManager>& t);
};

class CarManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> cars; // item i is car number i + 1

    void onEnable() override;

    static void describe(engine::meta::TypeBuilder<CarManager>& t);
};

} // namespace game

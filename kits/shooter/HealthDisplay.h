#pragma once
// The on-screen hit points: follows the player character each frame (the first one in the
// scene when none is set).

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

namespace kits::shooter {

class HealthDisplay : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<HealthDisplay>& t);

    engine::Ref<PlayerCharacter> playerCharacter;
    float displayedHitPoints = 0.f;

    void start() override;
    void update() override;

  private:
    void follow();
};

} // namespace kits::shooter

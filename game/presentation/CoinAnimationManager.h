#pragma once
// Flies a coin marker from the point the player just touched to this object (the coin
// counter), to show that coins were credited. On a screen-space canvas the marker starts at
// the touch, whatever position the caller passes; only a world-space canvas uses it.
//
// `instance` is the most recently created manager of the run, never cleared.

#include "engine/EngineFwd.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

namespace game {

class CoinAnimationManager : public engine::Component {
  public:
    static constexpr float kFlightSeconds = 1.f;

    static engine::Ref<CoinAnimationManager>& instance();

    engine::Prefab markerPrefab;
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Vec3 finalPos{0.f};

    void awake() override;
    void SpawnCoins(engine::Vec3 pos);
    void MoveCoins(engine::GameObject& obj);

    static void describe(engine::meta::TypeBuilder<CoinAnimationManager>& t);

  private:
    engine::Vec3 startPoint(engine::Vec3 pos) const;
};

} // namespace game

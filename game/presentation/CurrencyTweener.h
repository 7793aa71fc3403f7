#pragma once
// A burst of coins for a screen: each AddCurrency makes `currencyAmount` coin images under this
// object and, after a second of real time, flies every coin made so far towards the target,
// one a frame. Coins stay where they land, so a second burst flies the earlier ones again.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"

#include <vector>

namespace game {

class CurrencyTweener : public engine::Component {
  public:
    static constexpr double kFlyDelay = 1.0; // real seconds
    static constexpr float kShortestFlight = 0.25f;
    static constexpr float kLongestFlight = 0.5f;

    engine::Ref<engine::GameObject> targetTransform;
    engine::Prefab currencyPrefab;
    int currencyAmount = 50;
    std::vector<engine::Ref<engine::GameObject>> currencyPool;

    void onEnable() override;
    void AddCurrency();

    static void describe(engine::meta::TypeBuilder<CurrencyTweener>& t);

  private:
    engine::Routine Fly();
};

} // namespace game

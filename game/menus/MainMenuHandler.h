#pragma once
// The main menu: play, the weapon and bike shortcuts, settings, a rewarded video for coins,
// more games, privacy and exit; the coin balance, the daily bonus's countdown labels, and the
// count-up when the daily bonus pays coins. The Android back key asks for the exit dialog.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "engine/ui/Text.h"
#include "game/menus/CoinCountUp.h"
#include "game/menus/MenuShared.h"

#include <vector>

namespace game {

class MainMenuHandler : public engine::Component {
  public:
    // The menu enabled last (the daily bonus reaches its labels through it); not cleared on
    // disable, so outside the menu it names a menu that is gone.
    static engine::Ref<MainMenuHandler>& instance();

    engine::Ref<engine::ui::Text> txtCoins;
    std::vector<engine::Ref<engine::ui::Text>> remainingTimeText; // filled by the daily bonus
    menus::ObjectRef settingsDialog;
    menus::ObjectRef notEnoughCoinsDialog;

    void PlayBtn();
    void GoToWeaponSelection();
    void GoToBikeSelection();
    void OpenSettings();
    void NotEnoughCoinsDialog();
    void CloseCoinsDialog();
    void WatchRewardedVideoForCoins();
    void RewardedVideoComplete();
    void Exit();
    void MoreFunBtn();
    void OnShowLeaderBoard();
    void ButtonSound();
    void AddCoins(int coins);
    engine::Routine CoinsAnimator(int coinsAmount);
    engine::Routine DelayedSoundFX(float delay);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    static void describe(engine::meta::TypeBuilder<MainMenuHandler>& t);

    static constexpr int rewardedCoins = 100;
    static constexpr int frameRateCap = 60;
    static constexpr float countUpDelay = 1.f;

  private:
    void showCoins(int coins);

    menus::RewardedSubscription rewarded_;
    coins::OwedCoins owed_;
};

} // namespace game

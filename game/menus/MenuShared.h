#pragma once
// What the menu screens share: the links they open, the
// sound manager's click and music, the native ad they hide, the Android back key and the
// rewarded-video subscription each screen holds while it is enabled.

#include "engine/EngineFwd.h"
#include "engine/scene/Ref.h"
#include "game/state/SceneIndex.h"
#include "kits/ads/SdkEvent.h"

#include <functional>
#include <string_view>

namespace game::menus {

inline constexpr int freePlayChapter = 3;
inline constexpr int freeModeLevel = 1;
inline constexpr int zombieModeLevel = 2;

inline constexpr int nativeAdPlacement = 0;

// Settings of this build: the maker's pages the menus and the consent dialog open.
inline constexpr std::string_view privacyPolicyUrl = "https://pursuit-game.com/privacy-policy";
inline constexpr std::string_view moreAppsUrl =
    "https://play.google.com/store/apps/developer?id=Pursuit+Games";

using ObjectRef = engine::Ref<engine::GameObject>;

// The sound manager's click; nothing without a manager.
void click();
// Clears the mute flag of the first audio source on the sound manager's object (the music):
// the level mutes it on its result panel.
void unmuteMusic();
void hideNativeAd();
// The Android back key (Escape) went down this frame.
bool backKeyWentDown();
void loadScene(int buildIndex);
void show(const ObjectRef& object, bool shown);

// The ad SDK's rewarded-video-completed event, subscribed while a screen is enabled. The
// screen unsubscribes when disabled, which the engine does before every destroy, also at the
// end of a run.
class RewardedSubscription {
  public:
    RewardedSubscription() = default;
    RewardedSubscription(const RewardedSubscription&) = delete;
    RewardedSubscription& operator=(const RewardedSubscription&) = delete;

    void subscribe(std::function<void()> handler);
    void unsubscribe();

  private:
    kits::ads::EventToken token_;
};

} // namespace game::menus

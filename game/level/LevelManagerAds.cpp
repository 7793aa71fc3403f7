// The level controller's ad pacing: the free-mode ad breaks, the pause ad, the result
// banner, and the kill-count report when a free-play level is left.

#include "engine/audio/AudioListener.h"
#include "engine/loop/Run.h"
#include "engine/scene/GameObject.h"
#include "engine/sched/Routine.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsUtility.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelShared.h"
#include "kits/analytics/Analytics.h"

#include <array>
#include <string>

namespace game {

using namespace level;

namespace {

constexpr double breakInterval = 30.0; // added to the level's start time, in real seconds
constexpr int breakInterstitialPlacement = 3;
constexpr int pauseInterstitialPlacement = 3;
constexpr int freeModeLevel = 1;
constexpr int zombieModeLevel = 2;

// Upper bounds of the kill-count buckets; a count above the last has no bucket.
constexpr std::array<int, 17> killBuckets{5,  10, 15,  20,  25,  30,  35,  40,  45,
                                          50, 75, 100, 150, 300, 450, 600, 1000};

void setCountdown(const engine::Ref<engine::ui::Text>& text, const std::string& shown) {
    if (text)
        text->text = shown;
}

} // namespace

// The loop has no exit, so the breaks repeat for as long as the routine is kept running. Each
// round sets ispause and slows the game, counts down, asks for the ad and then undoes both. The
// waits are in real time so that the slowed scale does not stretch them.
engine::Routine LevelManager::FreeModeAdManager() {
    const double start = engine::runTime().time;
    engine::Ref<engine::ui::Text> countdown;
    if (freeModeAdLoader)
        countdown = freeModeAdLoader->getComponentInChildren<engine::ui::Text>(true);
    for (;;) {
        // The start time is read once, so each wait has the same length: a routine begun at time
        // 12 waits 42 real seconds before every break.
        co_await engine::realtime(start + breakInterval);
        ispause = true;
        engine::runTime().timeScale = slowedTimeScale;
        if (freeModeAdLoader)
            freeModeAdLoader->setActive(true);
        // Shows 3, 2, 1 and 0 for one real second each, so the ad is requested four seconds after
        // the slowdown.
        for (int shown = 3; shown >= 0; --shown) {
            setCountdown(countdown, std::to_string(shown));
            co_await engine::realtime(1.0);
        }
        AdsUtility::showAd(breakInterstitialPlacement);
        setCountdown(countdown, "");
        co_await engine::realtime(1.0);
        ispause = false;
        engine::runTime().timeScale = playTimeScale;
        engine::audio::AudioListener::setPaused(false);
        if (freeModeAdLoader)
            freeModeAdLoader->setActive(false);
    }
}

// PauseGame starts this and then slows the game, so the delay has to be counted in real time.
engine::Routine LevelManager::DelayedAd(float duration) {
    co_await engine::realtime(duration);
    AdsUtility::showAd(pauseInterstitialPlacement); // even if play resumed meanwhile
}

void LevelManager::showNativeAd() {
    AdsUtility::hideBanner();
    AdsUtility::showBanner(panelBannerPlacement);
}

void LevelManager::reportKillCount() const {
    std::string prefix;
    std::string aborted;
    int count = 0;
    if (Current == freeModeLevel) {
        prefix = "CivilianKillCount_";
        aborted = "UserAborted_FreeMode";
        count = civilainCasualityCount;
    } else if (Current == zombieModeLevel) {
        prefix = "ZombieKillCount_";
        aborted = "UserAborted_ZombieMode";
        count = killed;
    } else {
        return;
    }
    // The first bound that is not below the count names the event: 12 gives the suffix 15 and 0
    // gives 5, while 1001 passes the last bound and sends no bucket event.
    for (int bound : killBuckets) {
        if (count <= bound) {
            kits::analytics::Analytics::logDesignEvent(prefix + std::to_string(bound));
            break;
        }
    }
    // Sent in both modes, whether or not a bucket matched.
    kits::analytics::Analytics::logDesignEvent(aborted);
}

} // namespace game

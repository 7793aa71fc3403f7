// The level controller's objectives, HUD counters, timer and result sequence.

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/loop/Run.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/sched/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsUtility.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelShared.h"
#include "game/menus/CoinCountUp.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"
#include "kits/analytics/Analytics.h"
#include "kits/shooter/ShooterEvents.h"

#include <string>
#include <vector>

namespace game {

using namespace level;

namespace {

constexpr int levelRewardCoins = 500;
constexpr int pickUpCoins = 20;
constexpr float countdownWindow = 15.f;
constexpr double panelDelay = 2.0;            // game time
constexpr double lostInterstitialDelay = 2.0; // real time
constexpr double wonInterstitialDelay = 2.5;  // real time
constexpr int resultBannerPlacement = 1;
constexpr int resultInterstitialPlacement = 2;
constexpr float countUpDelay = 0.5f;
constexpr float coinTravelTime = 1.f;
constexpr std::size_t coinImageChild = 1;

// A level whose objectives are all done stays won, whatever happened after: the player's death
// ends an endless level that reached its target, and a death or time-out after the last
// objective still counts as the win its jingle announced.
bool isLost(int objectivesLeft) {
    const auto& status = GameManager::Instance().GameStatus;
    return status && *status == loseStatus && objectivesLeft > 0;
}

std::string levelName() {
    return std::to_string(GameManager::currentChapter() + 1) + "_" +
           std::to_string(GameManager::Instance().CurrentLevel);
}

} // namespace

// ------------------------------------------------------------------------- shooter kit hub

void LevelManager::subscribeToShooterKit() {
    auto& hub = kits::shooter::ShooterEvents::current();
    shooterConnections_.clear();
    shooterConnections_.push_back(
        hub.onEnemyDied.connect([this](engine::GameObject&) { EnemyKilled(); }));
    shooterConnections_.push_back(
        hub.onEnemyRagdoll.connect([this](engine::GameObject&) { OnEnemyRagdoll(); }));
    shooterConnections_.push_back(
        hub.onPlayerDied.connect([this](engine::GameObject&) { OnPlayerDied(); }));
}

void LevelManager::unsubscribeFromShooterKit() {
    shooterConnections_.clear();
}

void LevelManager::onDestroy() {
    unsubscribeFromShooterKit();
}

void LevelManager::OnEnemyRagdoll() {
    --Objectives;
    OnLevelCheck(false);
}

void LevelManager::OnPlayerDied() {
    GameManager::Instance().GameStatus = loseStatus;
    OnLevelCheck(true);
}

// ---------------------------------------------------------------------------- HUD counters

void LevelManager::EnemyKilled() {
    ++killed;
    UpdateKillCount();
}

void LevelManager::UpdateKillCount() {
    if (!enemyCount)
        return;
    std::string shown = std::to_string(killed);
    if (currentLevel && !currentLevel->isUnlimitedKills)
        shown += " / " + std::to_string(currentLevel->kills);
    enemyCount->text = shown;
}

void LevelManager::CivilianKilled() {
    if (enemyCount)
        enemyCount->text = std::to_string(civilainCasualityCount);
}

// ------------------------------------------------------------------------- level decision

void LevelManager::OnLevelCheck(bool isFPSDeath) {
    // Endless levels are decided by the on-foot player's death alone.
    if (!isFPSDeath && currentLevel && currentLevel->isUnlimitedKills)
        return;
    // Objectives first: a death or time-out after the last objective still wins.
    if (Objectives <= 0) {
        playJingle(SFX_Elements.LevelCompleteSFX);
    } else {
        const auto& status = GameManager::Instance().GameStatus;
        if (!status || (*status != loseStatus && *status != "Parked"))
            return;
        playJingle(SFX_Elements.LevelFailedSFX);
    }
    startRoutine(OnLevelStatus());
}

void LevelManager::playJingle(const std::string& clip) {
    setActive(SFX_Elements.Background_SFX, false);
    if (SFX_Elements.FXAudioSource)
        SFX_Elements.FXAudioSource->playOneShot(clip);
}

void LevelManager::GameTimer() {
    auto& status = GameManager::Instance().GameStatus;
    const bool running = !(status && *status == loseStatus) && Objectives >= 1;
    if (LevelTime >= 0.f && running)
        LevelTime -= 1.f;
    if (LevelTime > 0.f && LevelTime <= countdownWindow) {
        setActive(SFX_Elements.CoundDownSFX, true);
        return;
    }
    // Exactly zero: a time with a fraction steps past it and never fails the level.
    if (LevelTime == 0.f && running) {
        status = loseStatus;
        setActive(SFX_Elements.CoundDownSFX, false);
        OnLevelCheck(false);
    }
}

// ------------------------------------------------------------------------- result sequence

engine::Routine LevelManager::OnLevelStatus() {
    if (iscomplete)
        co_return;
    muteMusic();
    iscomplete = true;
    AdsUtility::hideBanner();
    co_await engine::nextFrame();

    AdsUtility::showBanner(resultBannerPlacement);
    co_await engine::seconds(panelDelay);

    cancelInvoke("GameTimer");
    showNativeAd();
    setActive(SFX_Elements.CoundDownSFX, false);

    settlePickedCoins(false); // before the panel reads the balance
    const bool lost = isLost(Objectives);
    showResult(lost);
    if (lost)
        co_await engine::realtime(lostInterstitialDelay);
    else
        co_await engine::realtime(wonInterstitialDelay);

    AdsUtility::showAd(resultInterstitialPlacement);
    engine::runTime().timeScale = slowedTimeScale; // the result panel's buttons take over
}

void LevelManager::showResult(bool lost) {
    if (lost) {
        setActive(Game_Elements.LevelFailed, true);
        kits::analytics::Analytics::logDesignEvent("User_Failed_" + levelName());
        return;
    }
    // The unlock waits for the coins paid next frame: a page closed between keeps both or neither.
    engine::runPrefs().holdCommits(coins::rewardCommitHold);
    UpdateLevel();
    if (completeCoinsText)
        completeCoinsText->text = std::to_string(GameData::Coins());
    if (completeRewardText)
        completeRewardText->text = "+0";
    startRoutine(CoinsAnimator(levelRewardCoins));
    setActive(Game_Elements.LevelComplete, true);
    kits::analytics::Analytics::logDesignEvent("User_Completed_" + levelName());
}

void LevelManager::muteMusic() const {
    engine::Ref<SoundManager> manager = SoundManager::Instance();
    if (!manager)
        return;
    if (auto* music = manager->gameObject().getComponent<engine::audio::AudioSource>())
        music->mute = true;
}

void LevelManager::UpdateLevel() {
    const int chapter = GameManager::currentChapter();
    const int unlocked = GameData::GetUnlockedLevels(chapter);
    const int levels = static_cast<int>(Levels.size());
    note(std::to_string(Current) + "\t" + std::to_string(unlocked) + "\t" + std::to_string(levels));
    if (unlocked != Current)
        return; // an earlier level replayed unlocks nothing
    if (unlocked < levels) {
        engine::runPrefs().setInt(keys::LevelCardAnimation, 1);
        GameData::UnlockLevel(chapter, unlocked + 1);
    } else {
        GameData::UnlockChapter(chapter);
    }
}

// ------------------------------------------------------------------------------------ coins

void LevelManager::AddCoins(int coins) {
    startRoutine(CoinsAnimator(coins));
}

engine::Routine LevelManager::CoinsAnimator(int coinsAmount) {
    co_await engine::nextFrame();
    const int before = GameData::Coins();
    GameData::setCoins(before + coinsAmount); // paid at once; the count-up only shows it
    engine::runPrefs().releaseCommits();
    startRoutine(DelayedSoundFX(countUpDelay));
    const engine::Ref<engine::ui::Text> shown = completeCoinsText;
    const engine::Ref<engine::ui::Text> reward = completeRewardText;
    coins::countUp(
        before, before + coinsAmount, countUpDelay, [shown, reward, before](const int& value) {
            if (shown)
                shown->text = std::to_string(value);
            if (reward)
                reward->text = std::string(1, '+').append(std::to_string(value - before));
        });
}

engine::Routine LevelManager::DelayedSoundFX(float delay) {
    return coins::tickSounds(delay);
}

void LevelManager::UpdateCoins() {
    engine::GameObject* coin = coinsCount ? coinsCount->child(coinImageChild) : nullptr;
    if (!coin)
        return;
    coin->setActive(true);
    coin->transform().setLocalScale(engine::Vec3(1.f));
    coin->transform().setAnchoredPosition(engine::Vec2(-200.f, -400.f));
    ++coinsInFlight_;
    const engine::Ref<LevelManager> self(this);
    engine::tween::anchorPos(*coin, engine::Vec2(0.f, 0.f), coinTravelTime).onComplete([self] {
        if (self && self->coinsInFlight_ > 0) {
            --self->coinsInFlight_;
            self->payPickedCoin();
        }
    });
}

// A pick-up is paid when its coin lands; one still travelling when the level is decided or the
// scene goes (its game-time tween would stall on the slowed result panel, or die with the
// scene) is paid now, so no picked coin is lost.
void LevelManager::settlePickedCoins(bool sceneGoing) {
    if (coinsInFlight_ == 0)
        return;
    if (sceneGoing) {
        // Only the balance: the HUD is being taken down with the scene.
        GameData::setCoins(GameData::Coins() + pickUpCoins * coinsInFlight_);
        collectedCoins += pickUpCoins * coinsInFlight_;
        coinsInFlight_ = 0;
        return;
    }
    for (; coinsInFlight_ > 0; --coinsInFlight_)
        payPickedCoin();
}

void LevelManager::payPickedCoin() {
    GameData::setCoins(GameData::Coins() + pickUpCoins); // adds to the balance read now
    collectedCoins += pickUpCoins;
    if (!coinsCount)
        return;
    if (auto* counter = coinsCount->getComponentInChildren<engine::ui::Text>(true))
        counter->text = std::to_string(collectedCoins);
    setActive(ObjectRef(coinsCount->child(coinImageChild)), false);
}

} // namespace game

// The level controller's flow and presentation: the intro cutscene, the screen fade, the
// crosshair switch, the dialog and panel buttons and the way out of the level.

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/sched/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/ads/AdsUtility.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelShared.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameManager.h"
#include "game/state/PrefKeys.h"
#include "game/state/SceneIndex.h"
#include "kits/ads/AdSdk.h"
#include "kits/analytics/Analytics.h"

#include <string>

namespace game {

using namespace level;

namespace {

constexpr float pauseAdDelay = 2.25f;
constexpr double crosshairDelay = 0.1;  // game time
constexpr double crosshairLookup = 0.9; // game time, the first call only
constexpr double leaveDelay = 2.0;      // game time
constexpr double nativeAdDelay = 1.0;   // game time
constexpr const char* crosshairTag = "crosshire";

// Without a SoundManager instance the click is skipped, so the button handlers can call this
// unconditionally.
void clickSound() {
    if (engine::Ref<SoundManager> manager = SoundManager::Instance())
        manager->PlayClickSound();
}

void logEvent(const std::string& name) {
    kits::analytics::Analytics::logDesignEvent(name);
}

void setTimeScale(float scale) {
    engine::runTime().timeScale = scale;
}

// Mutes or unmutes every sound source below a vehicle that is in play.
void muteVehicle(const engine::GameObject* vehicle, bool mute) {
    // A vehicle that is not active in the hierarchy is left alone in both directions and keeps
    // whatever mute state its sources had.
    if (!vehicle || !vehicle->activeInHierarchy())
        return;
    for (auto* source : vehicle->getComponentsInChildren<engine::audio::AudioSource>(true))
        source->mute = mute;
}

} // namespace

// ------------------------------------------------------------------------ intro cutscene

void LevelManager::CutSceneOn() {
    crosshire(false);
    if (currentLevel) {
        setActive(currentLevel->CutScene, true);
        // The extra second is the length of the fade started on the next line, so the cutscene is
        // taken down just as the screen is fully black. With a CutSceneTime of 8, the image stays
        // clear until 8.4, darkens until 9.0, and CutSceneOff resumes at 9.0.
        startRoutine(CutSceneOff(currentLevel->CutSceneTime + 1.f));
        Fade(1.f, currentLevel->CutSceneTime);
    }
    HideOrActiveCanvas(true);
}

// Ends what CutSceneOn began and starts play: the cutscene object goes first, then the canvas is
// switched back, the next stage's player is placed and the objective is set up.
engine::Routine LevelManager::CutSceneOff(float delay) {
    co_await engine::realtime(delay);
    if (currentLevel)
        setActive(currentLevel->CutScene, false);
    HideOrActiveCanvas(false);
    SpawnPlayer();
    InitializeObjective();
}

// ---------------------------------------------------------------------------- screen fade

// Clear for the delay and the first fifth, black over the next three fifths (after a fifth's
// pause), fully black at delay + duration; the image goes in the frame after that, so the
// black frame is shown.
void LevelManager::Fade(float duration, float delay) {
    if (!fadeImage)
        return;
    engine::ui::Image& image = *fadeImage;
    const engine::Color clear{0.f, 0.f, 0.f, 0.f};
    image.color = clear;
    image.gameObject().setActive(true);
    engine::ui::colorTo(image, clear, 0.2f * duration).delay(delay).realtime(true);
    // The completion callback runs long after Fade has returned, so it captures references by
    // value and checks the manager again before starting a routine on it.
    const ObjectRef object(image.gameObject());
    const engine::Ref<LevelManager> self(this);
    engine::ui::colorTo(image, engine::Color{0.f, 0.f, 0.f, 1.f}, 0.6f * duration)
        .delay(delay + 0.4f * duration)
        .realtime(true)
        .onComplete([self, object] {
            if (self)
                self->startRoutine(self->hideAfterFrame(object));
        });
}

engine::Routine LevelManager::hideAfterFrame(ObjectRef object) {
    co_await engine::nextFrame();
    setActive(object, false);
}

// ------------------------------------------------------------------------------ crosshairs

void LevelManager::crosshire(bool active) {
    engine::runLog().info("crosss hire");
    startRoutine(changecrosshire(active));
}

engine::Routine LevelManager::changecrosshire(bool active) {
    co_await engine::seconds(crosshairDelay);
    if (!isfirst) {
        co_await engine::seconds(crosshairLookup);
        // Two calls made close together can both get here before isfirst is set; clearing first
        // keeps the list free of duplicates. Later calls reuse this list and do not search again.
        cross.clear();
        for (engine::GameObject* object : engine::runWorld().findAllWithTag(crosshairTag))
            cross.emplace_back(object);
        isfirst = true;
        engine::runLog().info("crosss hire first-----");
    }
    setCrosshairs(active);
}

void LevelManager::setCrosshairs(bool active) {
    // The colour's alpha follows the flag as well: 1 when shown, 0 when hidden.
    const engine::Color red{1.f, 0.f, 0.f, active ? 1.f : 0.f};
    for (const ObjectRef& object : cross) {
        if (!object)
            continue;
        object->setActive(active);
        if (auto* image = object->getComponent<engine::ui::Image>())
            image->color = red;
    }
}

// -------------------------------------------------------------------------------- buttons

void LevelManager::OK_DIALOG_PRESSED() {
    clickSound();
    GameManager::Instance().isgamestart = true;
    engine::audio::AudioListener::setPaused(false);
    setTimeScale(playTimeScale);
    setActive(Game_Elements.objectiveDialog, false);
}

void LevelManager::PauseGame() {
    AdsUtility::hideBanner();
    clickSound();
    logEvent("User_PausedGame");
    // RetryLevel reads this flag to tell a retry from the pause panel from one on a result panel.
    // ResumeGame clears it.
    ispause = true;
    AdsUtility::showBanner(panelBannerPlacement);
    startRoutine(DelayedAd(pauseAdDelay));
    setTimeScale(slowedTimeScale);
    // The argument says whether the vehicles may be heard, so false mutes them; ResumeGame passes
    // true.
    VehicleAudioSourceManager(false);
}

void LevelManager::ResumeGame() {
    AdsUtility::hideBanner();
    ispause = false;
    logEvent("User_Resumed");
    clickSound();
    setTimeScale(playTimeScale);
    engine::audio::AudioListener::setPaused(false);
    AdsUtility::showBanner(playBannerPlacement);
    VehicleAudioSourceManager(true);
}

void LevelManager::RetryLevel() {
    AdsUtility::hideBanner();
    clickSound();
    // Only a retry from the pause panel is an event; the result panels' retry is not.
    if (ispause)
        logEvent("User_Retry_" + std::to_string(GameManager::currentChapter() + 1) + "_" +
                 std::to_string(Current));
    setActive(Game_Elements.LoadingScreen, true);
    AdsUtility::showBanner(playBannerPlacement);
    // Retrying means loading the active scene again by its build index; if there is no active
    // scene, the start-up scene is loaded instead.
    const engine::Scene* scene = engine::runWorld().activeScene();
    startRoutine(AdWait(scene ? scene->buildIndex() : scenes::startUp));
}

void LevelManager::NextLevel() {
    AdsUtility::hideBanner();
    clickSound();
    logEvent("User_NextPressed");
    // On the last level, where Current equals the size of Levels, no leave is started: only the
    // click, the event and the banner change happen.
    if (Current != static_cast<int>(Levels.size())) {
        GameManager& state = GameManager::Instance();
        state.CurrentLevel += 1;
        state.SessionStatus = 1;
        setActive(Game_Elements.LoadingScreen, true);
        startRoutine(AdWait(scenes::levelSelection));
        // AdWait does not load the scene until its real-time waits are over, so this flag is
        // stored well before the level selection opens.
        engine::runPrefs().setInt(keys::BackFromGP, 1);
    }
    AdsUtility::showBanner(playBannerPlacement);
}

void LevelManager::MainMenu() {
    AdsUtility::hideBanner();
    logEvent("User_MainmenuBtnPress");
    clickSound();
    setActive(Game_Elements.LoadingScreen, true);
    startRoutine(AdWait(scenes::mainMenu));
    AdsUtility::showBanner(playBannerPlacement);
}

// -------------------------------------------------------------------------- leave routine

engine::Routine LevelManager::AdWait(int no) {
    if (GameManager::currentChapter() == freePlayChapter)
        reportKillCount();
    setTimeScale(playTimeScale);
    // Real time: a result sequence that comes up meanwhile slows game time to a crawl, and a
    // leave the player pressed must still complete.
    co_await engine::realtime(leaveDelay);
    startRoutine(WaitForNativeAd(no));
}

engine::Routine LevelManager::WaitForNativeAd(int no) {
    co_await engine::realtime(nativeAdDelay);
    // The native ad is hidden before the load, while this level is still the active scene.
    kits::ads::AdSdk::Instance().hideNativeAd(nativeAdPlacement);
    engine::runWorld().loadScene(no);
}

// ---------------------------------------------------------------------------------- audio

void LevelManager::VehicleAudioSourceManager(bool value) {
    muteVehicle(CurrentBike.get(), !value);
    muteVehicle(keptCar(), !value);
}

void LevelManager::StopAllSounds() {
    // The list is emptied first, so it holds just the sources found by this call.
    allAudioSource.clear();
    for (auto* source : engine::runWorld().findAll<engine::audio::AudioSource>()) {
        allAudioSource.emplace_back(source);
        source->setEnabled(false);
    }
    // The sweep may have disabled the effects source too. It is switched back on afterwards
    // because playJingle plays the result sounds through it.
    if (SFX_Elements.FXAudioSource)
        SFX_Elements.FXAudioSource->setEnabled(true);
}

} // namespace game

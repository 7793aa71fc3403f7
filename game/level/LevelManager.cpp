#include "game/level/LevelManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/loop/Run.h"
#include "engine/loop/Singletons.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsUtility.h"
#include "game/level/ChapterScript.h"
#include "game/level/LevelData.h"
#include "game/level/LevelShared.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameManager.h"
#include "kits/ads/AdSdk.h"
#include "kits/analytics/Analytics.h"
#include "kits/vehicles/FollowCamera.h"

namespace game {

using namespace level;

namespace {

// The recorded controller belongs to the run, not to the process.
struct LevelManagerStatics {
    engine::Ref<LevelManager> instance;
};

engine::Ref<LevelManager> instanceRef() {
    return LevelManager::Instance();
}

} // namespace

LevelManager* LevelManager::Instance() {
    auto& recorded = engine::runSingletons().get<LevelManagerStatics>().instance;
    if (!recorded)
        recorded = engine::runWorld().findFirst<LevelManager>(true);
    return recorded.get();
}

// ------------------------------------------------------------------ creation-time set-up

void LevelManager::awake() {
    subscribeToShooterKit();
    showBikeButtons();
    readChapter();
    buildLevels();
    keepChosenBike();
    keepChosenCar();

    Current = GameManager::Instance().CurrentLevel;
    if (!Levels.empty()) {
        Current = nearestValid("level", Current, 1, static_cast<int>(Levels.size()));
        GameManager::Instance().CurrentLevel = Current;
    }
    setActive(ShooterObject, false);
    HideOrActiveCanvas(false);
    ActivateLevel();

    showChapterHud();
    bringPlayerIn();
    scaleMusicVolume(0.5f); // the music plays under the level at half volume
    if (isFreeMode)
        startRoutine(FreeModeAdManager());
    kits::ads::AdSdk::Instance().hideNativeAd(nativeAdPlacement);
}

void LevelManager::showBikeButtons() {
    setActive(BikeExitBtn, true);
    setActive(BikeSpawnBtn, false);
    GameManager& state = GameManager::Instance();
    state.isAdsStop = false;
    state.isgamestart = false;
}

// A chapter or level outside the content (a typo at the console, a stale store, a bad
// binding) plays the nearest one that exists, written back so that events and progress name
// the level actually played.
int LevelManager::nearestValid(const char* what, int value, int first, int last) const {
    const int nearest = std::clamp(value, first, last);
    if (nearest != value)
        note(std::string(what) + " " + std::to_string(value) + " does not exist; playing " + what +
             " " + std::to_string(nearest));
    return nearest;
}

void LevelManager::readChapter() {
    if (chapters.empty()) {
        note("no chapters in the scene");
        return;
    }
    chapterIndex = nearestValid("chapter", GameManager::currentChapter(), 0,
                                static_cast<int>(chapters.size()) - 1);
    GameManager::currentChapter() = chapterIndex;
    const ChapterScript* chapter = chapters[static_cast<std::size_t>(chapterIndex)].get();
    isFreeMode = chapter && chapter->isFreeMode;
}

void LevelManager::buildLevels() {
    Levels.clear();
    const ChapterScript* chapter =
        chapters.empty() ? nullptr : chapters[static_cast<std::size_t>(chapterIndex)].get();
    if (!chapter)
        return;
    Levels.reserve(chapter->levelArray.size());
    for (const ObjectRef& level : chapter->levelArray)
        Levels.emplace_back(level ? level->getComponent<LevelData>() : nullptr);
}

void LevelManager::keepChosenBike() {
    const int chosen = GameManager::Instance().CurrentBike;
    for (std::size_t i = 0; i < Bike.size(); ++i) {
        if (static_cast<int>(i) + 1 == chosen)
            CurrentBike = Bike[i];
        else if (Bike[i])
            Bike[i]->destroy();
    }
}

void LevelManager::keepChosenCar() {
    const int chosen = GameManager::Instance().CurrentCar;
    std::size_t kept = 0; // no match keeps item 0's reference, whose car is destroyed below
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (static_cast<int>(i) + 1 == chosen)
            kept = i;
        else if (cars[i])
            cars[i]->destroy();
    }
    if (cars.empty())
        return;
    cars[0] = cars[kept];
    setCarCameraTarget(cars[0].get());
}

void LevelManager::showChapterHud() {
    const bool freePlay = chapterIndex == freePlayChapter;
    if (shootingButton && shootingButton->parent())
        shootingButton->parent()->setActive(freePlay);
    setActive(coinsCount, freePlay);
    if (coinsCount) {
        if (auto* counter = coinsCount->getComponentInChildren<engine::ui::Text>(true))
            counter->text = "0";
    }
    if (freePlay && pauseText)
        pauseText->text = "Be the dirty cop.";
}

void LevelManager::bringPlayerIn() {
    if (currentLevel && currentLevel->CutScene) {
        CutSceneOn();
        return;
    }
    SpawnPlayer();
    InitializeObjective();
}

// ------------------------------------------------------------------------------ start step

void LevelManager::start() {
    GameManager::Instance().GameStatus.reset();
    logStartEvent();
    rt.discardContents();
    if (isTimerEnabled) {
        GameTimer();
        invokeRepeating("GameTimer", 1.f, 1.f);
    }
}

void LevelManager::logStartEvent() const {
    const int chapter = GameManager::currentChapter();
    std::string event;
    if (chapter == freePlayChapter) {
        if (Current == 1)
            event = "User_Started_FreeMode";
        else if (Current == 2)
            event = "User_Started_ZombieMode";
    } else {
        event = "User_Started_" + std::to_string(chapter + 1) + "_" + std::to_string(Current);
    }
    if (!event.empty())
        kits::analytics::Analytics::logDesignEvent(event);
}

// ----------------------------------------------------------------------------- operations

void LevelManager::ActivateLevel() {
    for (const auto& level : Levels)
        if (level)
            level->gameObject().setActive(false);
    currentLevel = Levels.empty() ? nullptr : Levels[static_cast<std::size_t>(Current - 1)];
    if (!currentLevel) {
        note("level " + std::to_string(Current) + " has no level data");
        return;
    }
    LevelData& level = *currentLevel;
    level.gameObject().setActive(true);
    setActive(populationObject, level.isCivilians);
    Objectives = level.Objective;
    LevelTime = level.LevelTime;
}

void LevelManager::HideOrActiveCanvas(bool hide) {
    for (const auto& canvas : Canvas) {
        if (!canvas)
            continue;
        if (auto* group = canvas->gameObject().getComponent<engine::ui::CanvasGroup>())
            group->setAlpha(hide ? 0.f : 1.f);
        else
            canvas->gameObject().setActive(!hide);
    }
}

void LevelManager::InitializeObjective() {
    setActive(Game_Elements.objectiveDialog, true);
    if (objectiveText && currentLevel)
        objectiveText->text = currentLevel->ObjectiveString;
    engine::runTime().timeScale = objectiveDialogTimeScale;
}

// ---------------------------------------------------------------------------- disable step

void LevelManager::onDisable() {
    settlePickedCoins(true);
    scaleMusicVolume(2.f); // undoes the halving at creation
    AdsUtility::hideBanner();
    AdsUtility::showBanner(playBannerPlacement);
}

void LevelManager::setCarCameraTarget(engine::GameObject* target) {
    if (!carCameraObject)
        return;
    if (auto* camera = carCameraObject->getComponent<kits::vehicles::FollowCamera>())
        camera->target = target;
}

// ------------------------------------------------------------------------------- helpers

// The music is the first audio source on the sound manager's object; with none loaded the
// volume steps are skipped.
void LevelManager::scaleMusicVolume(float factor) const {
    const engine::Ref<SoundManager> manager = SoundManager::Instance();
    if (!manager)
        return;
    if (auto* music = manager->gameObject().getComponent<engine::audio::AudioSource>())
        music->setVolume(music->volume() * factor);
}

void LevelManager::note(const std::string& what) const {
    engine::runLog().info("LevelManager: " + what);
}

void LevelManager::describe(engine::meta::TypeBuilder<LevelManager>& t) {
    using L = LevelManager;
    t.staticProperty("Instance", &instanceRef)
        .field("chapterIndex", &L::chapterIndex)
        .field("playerType", &L::playerType)
        .field("PlayerMain", &L::PlayerMain)
        .field("ShooterObject", &L::ShooterObject)
        .field("fpsCamera", &L::fpsCamera)
        .field("Bike", &L::Bike)
        .field("cars", &L::cars)
        .field("carControls", &L::carControls)
        .field("carCameraObject", &L::carCameraObject)
        .field("populationObject", &L::populationObject)
        .field("freeModeAdLoader", &L::freeModeAdLoader)
        .field("parkingFiller", &L::parkingFiller)
        .field("bikeExitButton", &L::bikeExitButton)
        .field("bikeSpawnButton", &L::bikeSpawnButton)
        .field("joystick", &L::joystick)
        .field("run", &L::run)
        .field("zoomButton", &L::zoomButton)
        .field("fadeImage", &L::fadeImage)
        .field("enemyCount", &L::enemyCount)
        .field("coinsCount", &L::coinsCount)
        .field("completeCoinsText", &L::completeCoinsText)
        .field("pauseText", &L::pauseText)
        .field("killed", &L::killed)
        .field("CurrentBike", &L::CurrentBike)
        .field("rt", &L::rt)
        .field("Game_Elements", &L::Game_Elements)
        .field("SFX_Elements", &L::SFX_Elements)
        .field("chapters", &L::chapters)
        .field("Levels", &L::Levels)
        .field("Canvas", &L::Canvas)
        .field("Current", &L::Current)
        .field("isTimerEnabled", &L::isTimerEnabled)
        .field("isFreeMode", &L::isFreeMode)
        .field("BikeExitBtn", &L::BikeExitBtn)
        .field("BikeSpawnBtn", &L::BikeSpawnBtn)
        .field("isShooter", &L::isShooter)
        .field("shooterPlayer", &L::shooterPlayer)
        .field("shooterWeapons", &L::shooterWeapons)
        .field("shooterNpcRegistry", &L::shooterNpcRegistry)
        .field("objectiveText", &L::objectiveText)
        .field("LevelTime", &L::LevelTime)
        .field("Objectives", &L::Objectives)
        .field("Instruction", &L::Instruction)
        .field("bikeButton", &L::bikeButton)
        .field("carButton", &L::carButton)
        .field("shootingButton", &L::shootingButton)
        .field("collectedCoins", &L::collectedCoins)
        .field("cross", &L::cross)
        .field("isfirst", &L::isfirst)
        .field("currentPlayerID", &L::currentPlayerID)
        .field("transitionImage", &L::transitionImage)
        .field("currentLevel", &L::currentLevel)
        .field("iscomplete", &L::iscomplete)
        .field("ispause", &L::ispause)
        .field("allAudioSource", &L::allAudioSource)
        .field("civilainCasualityCount", &L::civilainCasualityCount)
        // Our own, after the controller's fields.
        .field("completeRewardText", &L::completeRewardText)
        .op("ActivateLevel", &L::ActivateLevel)
        .op("HideOrActiveCanvas", &L::HideOrActiveCanvas)
        .op("InitializeObjective", &L::InitializeObjective)
        .op("SpawnPlayer", &L::SpawnPlayer)
        .op("ChangePlayer", &L::ChangePlayer)
        .op("DisableCurrentConfiguration", &L::DisableCurrentConfiguration)
        .op("MakeMeACar", &L::MakeMeACar)
        .op("MakeMeABike", &L::MakeMeABike)
        .op("MakeMeAShooter", &L::MakeMeAShooter)
        .op("leaveBike", &L::leaveBike)
        .op("rideAgain", &L::rideAgain)
        .op("ButtonsManager", &L::ButtonsManager)
        .op("DelayedChangePlayer", &L::DelayedChangePlayer)
        .op("DelayedKinematica", &L::DelayedKinematica)
        .op("DelayedEnabler", &L::DelayedEnabler)
        .op("CutSceneOn", &L::CutSceneOn)
        .op("CutSceneOff", &L::CutSceneOff)
        .op("Fade", &L::Fade)
        .op("crosshire", &L::crosshire)
        .op("changecrosshire", &L::changecrosshire)
        .op("OK_DIALOG_PRESSED", &L::OK_DIALOG_PRESSED)
        .op("PauseGame", &L::PauseGame)
        .op("ResumeGame", &L::ResumeGame)
        .op("RetryLevel", &L::RetryLevel)
        .op("NextLevel", &L::NextLevel)
        .op("MainMenu", &L::MainMenu)
        .op("AdWait", &L::AdWait)
        .op("WaitForNativeAd", &L::WaitForNativeAd)
        .op("VehicleAudioSourceManager", &L::VehicleAudioSourceManager)
        .op("StopAllSounds", &L::StopAllSounds)
        .op("FreeModeAdManager", &L::FreeModeAdManager)
        .op("DelayedAd", &L::DelayedAd)
        .op("showNativeAd", &L::showNativeAd)
        .op("EnemyKilled", &L::EnemyKilled)
        .op("UpdateKillCount", &L::UpdateKillCount)
        .op("CivilianKilled", &L::CivilianKilled)
        .op("OnLevelCheck", &L::OnLevelCheck)
        .op("GameTimer", &L::GameTimer)
        .op("OnLevelStatus", &L::OnLevelStatus)
        .op("UpdateLevel", &L::UpdateLevel)
        .op("UpdateCoins", &L::UpdateCoins)
        .op("AddCoins", &L::AddCoins)
        .op("CoinsAnimator", &L::CoinsAnimator)
        .op("DelayedSoundFX", &L::DelayedSoundFX)
        .op("OnEnemyRagdoll", &L::OnEnemyRagdoll)
        .op("OnPlayerDied", &L::OnPlayerDied);
}

} // namespace game

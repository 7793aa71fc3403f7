#pragma once
// The gameplay scene's controller, on the object tagged "GameController". At creation it reads
// the run's choices, keeps only the chosen car and bike, activates the chosen level and brings
// the player in (or plays the intro); at start it logs the start event and starts the timer.
// Mission objects, the shooter kit and the HUD reach it through Instance().

#include "engine/EngineFwd.h"
#include "engine/meta/Registry.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/sched/Routine.h"
#include "game/GameFwd.h"
#include "game/level/LevelRecords.h"
#include "game/level/PlayerType.h"
#include "kits/shooter/Signal.h"

#include <string>
#include <vector>

namespace game {

class LevelManager : public engine::Component {
  public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Fields in the order the scene files and the other game parts know them. Transforms are
    // held as their objects; the shooter kit's components as the objects carrying them.
    int chapterIndex = 0;
    PlayerType playerType = PlayerType::Shooter;
    ObjectRef PlayerMain;
    ObjectRef ShooterObject;
    ObjectRef fpsCamera;
    std::vector<ObjectRef> Bike; // item i is bike number i + 1
    std::vector<ObjectRef>
        cars; // item i is car number i + 1; item 0 is the kept car after creation
    ObjectRef carControls;
    ObjectRef carCameraObject;
    ObjectRef populationObject;
    ObjectRef freeModeAdLoader;
    ObjectRef parkingFiller;
    ObjectRef bikeExitButton;
    ObjectRef bikeSpawnButton;
    ObjectRef joystick;
    ObjectRef run;
    ObjectRef zoomButton;
    engine::Ref<engine::ui::Image> fadeImage;
    engine::Ref<engine::ui::Text> enemyCount;
    ObjectRef coinsCount; // a text among its children, the coin image as its second child
    engine::Ref<engine::ui::Text> completeCoinsText;
    // The reward beside the balance on the success panel, counting up with it ("+500").
    engine::Ref<engine::ui::Text> completeRewardText;
    engine::Ref<engine::ui::Text> pauseText;
    int killed = 0;
    ObjectRef CurrentBike; // the kept bike, or empty
    engine::render::RenderTexture rt;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    std::vector<engine::Ref<ChapterScript>> chapters; // indexed by chapter number
    std::vector<engine::Ref<LevelData>> Levels;
    std::vector<engine::Ref<engine::ui::Canvas>> Canvas;
    int Current = 1; // 1-based
    bool isTimerEnabled = false;
    bool isFreeMode = false;
    ObjectRef BikeExitBtn;
    ObjectRef BikeSpawnBtn;
    bool isShooter = false;
    ObjectRef shooterPlayer;
    ObjectRef shooterWeapons;
    ObjectRef shooterNpcRegistry;
    engine::Ref<engine::ui::Text> objectiveText;
    float LevelTime = 0.f;
    int Objectives = 0;
    std::vector<std::string> Instruction;
    ObjectRef bikeButton;
    ObjectRef carButton;
    ObjectRef shootingButton;
    int collectedCoins = 0;
    std::vector<ObjectRef> cross;
    bool isfirst = false;
    int currentPlayerID = -1;
    ObjectRef transitionImage;
    engine::Ref<LevelData> currentLevel;
    bool iscomplete = false;
    bool ispause = false;
    std::vector<engine::Ref<engine::audio::AudioSource>> allAudioSource;
    int civilainCasualityCount = 0;

    // The controller of the loaded gameplay scene, or null when none is loaded.
    static LevelManager* Instance();

    void awake() override;     // creation-time set-up
    void start() override;     // start step
    void onDisable() override; // the scene unloads
    void onDestroy() override; // leaves the shooter kit's hub

    void ActivateLevel();
    void HideOrActiveCanvas(bool hide);
    void InitializeObjective();

    // Player modes: stages, switches and the zones' buttons.
    void SpawnPlayer();
    void ChangePlayer();
    bool DisableCurrentConfiguration(PlayerType currentPlayerType, PlayerType desiredCurrentType);
    void MakeMeACar();
    void MakeMeABike();
    void MakeMeAShooter();
    // The rider stands up on foot beside the bike and is offered "Get on"; the chase's catch
    // and the HUD's exit button both end a ride this way.
    void leaveBike();
    // The "Get on" button: the vehicle the player last left (the bike, or the car after a
    // chase at the wheel) is brought back beside the player, who mounts it.
    void rideAgain();
    void ButtonsManager(PlayerType desiredPlayerType, bool value);
    engine::Routine DelayedChangePlayer(float delay);
    engine::Routine DelayedKinematica(float delay);
    engine::Routine DelayedEnabler();

    // Flow: intro cutscene, fade, crosshairs, the dialog and panel buttons, leaving the level.
    void CutSceneOn();
    engine::Routine CutSceneOff(float delay);
    void Fade(float duration, float delay);
    void crosshire(bool active);
    engine::Routine changecrosshire(bool active);
    void OK_DIALOG_PRESSED();
    void PauseGame();
    void ResumeGame();
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    engine::Routine AdWait(int no);
    engine::Routine WaitForNativeAd(int no);
    void VehicleAudioSourceManager(bool value);
    void StopAllSounds();

    // Ad pacing: free-mode breaks, the pause ad, the result banner, the kill-count report.
    engine::Routine FreeModeAdManager();
    engine::Routine DelayedAd(float duration);
    void showNativeAd();
    void reportKillCount() const;

    // Objectives, HUD counters, timer and the level's result.
    void EnemyKilled();
    void UpdateKillCount();
    void CivilianKilled();
    void OnLevelCheck(bool isFPSDeath);
    void GameTimer(); // one second of the level timer
    engine::Routine OnLevelStatus();
    void UpdateLevel();
    void UpdateCoins();
    void AddCoins(int coins);
    engine::Routine CoinsAnimator(int coinsAmount);
    engine::Routine DelayedSoundFX(float delay);
    // The shooter kit's reports, reached through its hub: an enemy down as a ragdoll takes
    // one objective; the on-foot player's death loses the level unless it is already won.
    void OnEnemyRagdoll();
    void OnPlayerDied();

    static void describe(engine::meta::TypeBuilder<LevelManager>& t);

  private:
    void showBikeButtons();
    void readChapter();
    void buildLevels();
    int nearestValid(const char* what, int value, int first, int last) const;
    void keepChosenBike();
    void keepChosenCar();
    void showChapterHud();
    void bringPlayerIn();
    void logStartEvent() const;
    void setCarCameraTarget(engine::GameObject* target);
    void scaleMusicVolume(float factor) const;
    void note(const std::string& what) const;
    void subscribeToShooterKit();
    void unsubscribeFromShooterKit();
    void playJingle(const std::string& clip);
    void muteMusic() const;
    void showResult(bool lost);
    void payPickedCoin();
    void settlePickedCoins(bool sceneGoing);
    // Player modes.
    // The one switch behind the car, bike and shooting buttons: tears the old mode down and
    // brings the new avatar up behind the black transition; nothing when already in `mode`.
    void switchMode(PlayerType mode);
    engine::GameObject* keptCar() const;
    void placeOnFoot();
    void placeCar();
    void placeBike();
    void tearDown(PlayerType mode);
    engine::GameObject* avatarOf(PlayerType mode) const;
    void moveSpawnPointTo(const engine::GameObject& avatar, PlayerType mode);
    void setMinimapTarget(engine::GameObject* target) const;
    void startSniperPost();
    void setCurrentTriggerActive(bool active) const;
    // Flow.
    void setCrosshairs(bool active);
    engine::Routine hideAfterFrame(ObjectRef object);
    void leaveTo(int buildIndex);

    // The shooter kit's hub calls this controller while these live.
    std::vector<kits::shooter::Connection> shooterConnections_;
    int coinsInFlight_ = 0; // picked coins whose travel to the counter has not ended
    // What leaveBike took the player out of, for "Get on" to give back.
    PlayerType vehicleLeft_ = PlayerType::Bike;
};

} // namespace game

/*
 * Sets up a gameplay scene around the chosen level and publishes the controller's fields and
 * operations to the engine's type system. Creation clamps the chosen chapter and level to what
 * exists, thins the vehicles down to the chosen ones, activates the level's data and then either
 * plays the intro or spawns the player. The start step relies on the chapter, level and time that
 * creation settled. Choices are read from the GameManager, and corrected ones are written back
 * there. The music volume belongs to the sound manager, so the change made at creation is reversed
 * when the controller is disabled.
 */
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
    // Empty until an Instance() call finds a controller and fills it.
    engine::Ref<LevelManager> instance;
};

// Adapter for the staticProperty entry in describe: it hands the raw pointer on as a Ref. Because
// it goes through Instance(), reading the property can itself set off the world search.
engine::Ref<LevelManager> instanceRef() {
    return LevelManager::Instance();
}

} // namespace

// Returns the recorded controller and searches the run's world when the record is empty. Callers
// have to be ready for null: if the search finds nothing, the record stays empty and the next call
// searches again.
LevelManager* LevelManager::Instance() {
    // Bound by reference so that the assignment below lands in the run's singleton; a copy would
    // lose the result and repeat the search on the next call.
    auto& recorded = engine::runSingletons().get<LevelManagerStatics>().instance;
    if (!recorded)
        recorded = engine::runWorld().findFirst<LevelManager>(true);
    return recorded.get();
}

// ------------------------------------------------------------------ creation-time set-up

void LevelManager::awake() {
    // The order of these steps matters: buildLevels picks the chapter with the chapterIndex that
    // readChapter settles, and the level number can be clamped only once Levels is built.
    subscribeToShooterKit();
    showBikeButtons();
    readChapter();
    buildLevels();
    keepChosenBike();
    keepChosenCar();

    // With no levels built, Current keeps the stored number unchecked; ActivateLevel tests for the
    // empty list before it uses Current as an index.
    Current = GameManager::Instance().CurrentLevel;
    if (!Levels.empty()) {
        // Levels count from 1, so the range runs from 1 to the size: a stored 9 in a chapter of
        // five levels becomes 5. ActivateLevel subtracts 1 to get the index, so an unclamped 0 or
        // 9 would read outside the vector.
        Current = nearestValid("level", Current, 1, static_cast<int>(Levels.size()));
        GameManager::Instance().CurrentLevel = Current;
    }
    // The on-foot rig starts switched off, whatever state the scene had it in; turning it on is
    // left to the placing of the player.
    setActive(ShooterObject, false);
    // Passing false shows the canvases. This has to come before bringPlayerIn, because an intro
    // hides them again and a later call would put the HUD back over it.
    HideOrActiveCanvas(false);
    // Must run before bringPlayerIn, which looks at currentLevel to decide between the intro and a
    // direct spawn.
    ActivateLevel();

    showChapterHud();
    bringPlayerIn();
    scaleMusicVolume(0.5f); // the music plays under the level at half volume
    // The flag comes from the chapter's script, while showChapterHud compares the chapter number.
    // The ad breaks and the free-play HUD are therefore two separate settings.
    if (isFreeMode)
        startRoutine(FreeModeAdManager());
    kits::ads::AdSdk::Instance().hideNativeAd(nativeAdPlacement);
}

// Besides setting the two buttons, this clears two flags in the GameManager. They live outside
// this controller, so a value left by an earlier level would otherwise carry over into this one.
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
    // std::clamp needs first to be no greater than last, which is why both callers rule out an
    // empty list beforehand. With chapters 0 to 3, a value of 7 gives 3 and -1 gives 0; a value in
    // range comes back unchanged and logs nothing.
    const int nearest = std::clamp(value, first, last);
    if (nearest != value)
        note(std::string(what) + " " + std::to_string(value) + " does not exist; playing " + what +
             " " + std::to_string(nearest));
    return nearest;
}

// Settles chapterIndex and isFreeMode for the rest of the set-up. Without chapters both keep the
// values they had, and buildLevels makes its own check for the empty list.
void LevelManager::readChapter() {
    // Returning here also keeps the upper bound below from becoming -1, which would lie under the
    // lower bound of 0.
    if (chapters.empty()) {
        note("no chapters in the scene");
        return;
    }
    // Chapters count from 0, unlike levels, so the last valid number is the size less one.
    chapterIndex = nearestValid("chapter", GameManager::currentChapter(), 0,
                                static_cast<int>(chapters.size()) - 1);
    GameManager::currentChapter() = chapterIndex;
    const ChapterScript* chapter = chapters[static_cast<std::size_t>(chapterIndex)].get();
    // A slot in the list may be empty; such a chapter counts as not being free mode.
    isFreeMode = chapter && chapter->isFreeMode;
}

// Rebuilds Levels from the chapter's level objects, dropping whatever it held. An empty slot, or
// an object without LevelData, still adds an empty entry, so that level n stays at index n - 1.
void LevelManager::buildLevels() {
    Levels.clear();
    const ChapterScript* chapter =
        chapters.empty() ? nullptr : chapters[static_cast<std::size_t>(chapterIndex)].get();
    // Levels is left empty in this case, which awake and ActivateLevel both test for.
    if (!chapter)
        return;
    Levels.reserve(chapter->levelArray.size());
    for (const ObjectRef& level : chapter->levelArray)
        Levels.emplace_back(level ? level->getComponent<LevelData>() : nullptr);
}

// Bike numbers count from 1: if number 2 is chosen, i = 1 matches, Bike[1] is kept and the others
// are destroyed. A number that matches nothing destroys them all and assigns no CurrentBike. The
// vector keeps its length either way.
void LevelManager::keepChosenBike() {
    // The GameManager's CurrentBike is a number, while the controller's member of the same name,
    // assigned below, is the bike object itself.
    const int chosen = GameManager::Instance().CurrentBike;
    for (std::size_t i = 0; i < Bike.size(); ++i) {
        if (static_cast<int>(i) + 1 == chosen)
            CurrentBike = Bike[i];
        else if (Bike[i])
            Bike[i]->destroy();
    }
}

// Brings the chosen car to index 0. With car 3 chosen, kept becomes 2, the cars at 0 and 1 are
// destroyed, and cars[0] then refers to the third car.
void LevelManager::keepChosenCar() {
    const int chosen = GameManager::Instance().CurrentCar;
    std::size_t kept = 0; // no match keeps item 0's reference, whose car is destroyed below
    for (std::size_t i = 0; i < cars.size(); ++i) {
        if (static_cast<int>(i) + 1 == chosen)
            kept = i;
        else if (cars[i])
            cars[i]->destroy();
    }
    // Without this test the lines below would index an empty vector.
    if (cars.empty())
        return;
    // The reference is copied, not moved: after a choice of car 3, index 0 and index 2 both refer
    // to the kept car, so a loop over the vector would meet it twice.
    cars[0] = cars[kept];
    // The camera is aimed after the copy, since until then cars[0] may refer to a car that the
    // loop has just destroyed.
    setCarCameraTarget(cars[0].get());
}

// Goes by chapterIndex, so it has to follow readChapter; with the unclamped number a wrong chapter
// could get the free-play HUD.
void LevelManager::showChapterHud() {
    const bool freePlay = chapterIndex == freePlayChapter;
    // The switch acts on the button's parent, so the button's own active state is left alone and
    // can still hide it in free play.
    if (shootingButton && shootingButton->parent())
        shootingButton->parent()->setActive(freePlay);
    setActive(coinsCount, freePlay);
    if (coinsCount) {
        // The counter is zeroed in every chapter, also where its panel has just been hidden.
        if (auto* counter = coinsCount->getComponentInChildren<engine::ui::Text>(true))
            counter->text = "0";
    }
    // In the other chapters the pause text keeps what the scene gave it.
    if (freePlay && pauseText)
        pauseText->text = "Be the dirty cop.";
}

// With an intro, neither the spawn nor the objective dialog happens here; both wait for the
// cutscene's end. Falling through after CutSceneOn would place the player and open the dialog
// while the intro is still playing.
void LevelManager::bringPlayerIn() {
    if (currentLevel && currentLevel->CutScene) {
        CutSceneOn();
        return;
    }
    // A level without data also arrives here, because a missing currentLevel fails the test above.
    SpawnPlayer();
    InitializeObjective();
}

// ------------------------------------------------------------------------------ start step

void LevelManager::start() {
    // The status is kept in the GameManager, outside this controller, so the outcome of an earlier
    // level would still be there if it were not cleared.
    GameManager::Instance().GameStatus.reset();
    logStartEvent();
    rt.discardContents();
    if (isTimerEnabled) {
        // The first step is taken at once and the repeats begin a second later, so the first tick
        // does not wait. LevelTime has to be loaded by now, which ActivateLevel did at creation.
        GameTimer();
        // The method is named by a string here, which the compiler cannot check; a rename has to
        // change both.
        invokeRepeating("GameTimer", 1.f, 1.f);
    }
}

// Runs after creation has corrected the chapter and Current, and sends nothing when no event name
// applies.
void LevelManager::logStartEvent() const {
    const int chapter = GameManager::currentChapter();
    std::string event;
    if (chapter == freePlayChapter) {
        // Free play has event names for levels 1 and 2 alone; for another level the string stays
        // empty and the check at the end skips the call.
        if (Current == 1)
            event = "User_Started_FreeMode";
        else if (Current == 2)
            event = "User_Started_ZombieMode";
    } else {
        // The chapter gets the + 1 because it counts from 0, while Current already counts from 1:
        // chapter 2, level 4 gives "User_Started_3_4".
        event = "User_Started_" + std::to_string(chapter + 1) + "_" + std::to_string(Current);
    }
    if (!event.empty())
        kits::analytics::Analytics::logDesignEvent(event);
}

// ----------------------------------------------------------------------------- operations

void LevelManager::ActivateLevel() {
    // Switching all the listed levels off first means that at most one is on afterwards, whichever
    // were left on in the scene.
    for (const auto& level : Levels)
        if (level)
            level->gameObject().setActive(false);
    // Needs Current to lie between 1 and the size, level 1 being index 0. The clamp in awake
    // provides this; code that changes Current and calls again has to keep to the same range.
    currentLevel = Levels.empty() ? nullptr : Levels[static_cast<std::size_t>(Current - 1)];
    // The slot can be empty even for a valid number. All the listed levels are then off, and
    // Objectives, LevelTime and the civilians stay as they were.
    if (!currentLevel) {
        note("level " + std::to_string(Current) + " has no level data");
        return;
    }
    LevelData& level = *currentLevel;
    level.gameObject().setActive(true);
    setActive(populationObject, level.isCivilians);
    // Objectives and LevelTime are copied so that the running level can count down the
    // controller's numbers while LevelData keeps the full values.
    Objectives = level.Objective;
    LevelTime = level.LevelTime;
}

// Sets a state and toggles nothing, so repeating a call with the same argument is harmless. Empty
// slots are passed over.
void LevelManager::HideOrActiveCanvas(bool hide) {
    for (const auto& canvas : Canvas) {
        if (!canvas)
            continue;
        // Hiding by alpha leaves the object active, so its components keep running; a canvas
        // without a group is switched off as a whole. The same test picks the branch for hiding
        // and showing, so a canvas comes back the way it went.
        if (auto* group = canvas->gameObject().getComponent<engine::ui::CanvasGroup>())
            group->setAlpha(hide ? 0.f : 1.f);
        else
            canvas->gameObject().setActive(!hide);
    }
}

// The dialog opens and time slows down even when the level or the text object is missing; the body
// then keeps its previous text.
void LevelManager::InitializeObjective() {
    setActive(Game_Elements.objectiveDialog, true);
    if (objectiveText && currentLevel)
        objectiveText->text = currentLevel->ObjectiveString;
    // Nothing here sets the time scale back: that is up to the dialog's button. Until then
    // whatever runs on game time, such as the repeats of the level timer, all but stands still.
    engine::runTime().timeScale = objectiveDialogTimeScale;
}

// ---------------------------------------------------------------------------- disable step

void LevelManager::onDisable() {
    // The argument says that the scene is going, for coins still on their way to the counter.
    settlePickedCoins(true);
    scaleMusicVolume(2.f); // undoes the halving at creation
    // The banner showing at this moment is taken down before the one for the play placement is
    // asked for.
    AdsUtility::hideBanner();
    AdsUtility::showBanner(playBannerPlacement);
}

// Without a camera object, or with one that carries no FollowCamera, nothing changes. The target
// is handed on as given, null included.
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
    // The factor multiplies whatever the volume is now, so calls have to pair up: 0.8 becomes 0.4
    // at creation and 0.8 again on disable. An unpaired call would leave the volume off by its
    // factor, and a volume set in between is doubled too.
    if (auto* music = manager->gameObject().getComponent<engine::audio::AudioSource>())
        music->setVolume(music->volume() * factor);
}

// Logged as information and not as an error, because the callers carry on with a fallback: the
// nearest number, or a scene without chapters or level data.
void LevelManager::note(const std::string& what) const {
    engine::runLog().info("LevelManager: " + what);
}

// Registers members under string names. Renaming a member leaves the registered name as it was, so
// whatever refers to that name keeps matching until the string is changed too. Each help text
// describes the entry just before it.
void LevelManager::describe(engine::meta::TypeBuilder<LevelManager>& t) {
    using L = LevelManager;
    // Takes instanceRef and not a stored value, so each read goes through Instance() and sees the
    // controller recorded at that time.
    t.staticProperty("Instance", &instanceRef)
        .help("the loaded gameplay scene's controller, found again after a scene load")
        .field("chapterIndex", &L::chapterIndex)
        .help("the level's chapter, copied from the chosen chapter at creation; 3 is free play")
        .field("playerType", &L::playerType)
        .help("the mode in force: on foot, at the wheel of the kept car or on the kept bike")
        .field("PlayerMain", &L::PlayerMain)
        .help("the on-foot player: its body is placed at the spawn point and made to fall free")
        .field("ShooterObject", &L::ShooterObject)
        .help("the root of the on-foot rig, on only while the player is on foot")
        .field("fpsCamera", &L::fpsCamera)
        .help("the on-foot camera; the minimap follows it on foot")
        .field("Bike", &L::Bike)
        .help("the selectable bikes, item i is bike number i + 1; all but the chosen one go at "
              "creation")
        .field("cars", &L::cars)
        .help("the selectable cars, item i is car number i + 1; after creation item 0 is the kept "
              "car")
        .field("carControls", &L::carControls)
        .help("the on-screen car controls, on only while driving")
        .field("carCameraObject", &L::carCameraObject)
        .help("the car's follow camera, on only while driving")
        .field("populationObject", &L::populationObject)
        .help("the civilians, on while a level with civilians runs")
        .field("freeModeAdLoader", &L::freeModeAdLoader)
        .help("the free-mode ad break's countdown panel, with its text among its children")
        .field("parkingFiller", &L::parkingFiller)
        .help("the parking bay's progress image, filled while the vehicle stands in the bay")
        .field("bikeExitButton", &L::bikeExitButton)
        .help("the get-off button, shown while riding")
        .field("bikeSpawnButton", &L::bikeSpawnButton)
        .help("the get-on button, shown on foot once a ride has been left")
        .field("joystick", &L::joystick)
        .help("the on-foot move stick, hidden at a sniper post")
        .field("run", &L::run)
        .help("the on-foot run button, hidden at a sniper post")
        .field("zoomButton", &L::zoomButton)
        .help("the on-foot zoom button; it pulses at a sniper post")
        .field("fadeImage", &L::fadeImage)
        .help("the full-screen image the screen fades to black through")
        .field("enemyCount", &L::enemyCount)
        .help("the HUD counter: kills (and their target) or, in free play, civilians killed")
        .field("coinsCount", &L::coinsCount)
        .help("the free-play coin counter: a text among its children, the coin image its second "
              "child")
        .field("completeCoinsText", &L::completeCoinsText)
        .help("the coin balance on the success panel, counted up as the reward is paid")
        .field("pauseText", &L::pauseText)
        .help("the pause panel's line (\"Be the dirty cop.\" in free play)")
        .field("killed", &L::killed)
        .help("enemies killed in this level")
        .field("CurrentBike", &L::CurrentBike)
        .help("the kept bike, or empty when none was chosen")
        .field("rt", &L::rt)
        .help("the minimap's render texture, discarded at the start step")
        .field("Game_Elements", &L::Game_Elements)
        .help("the objective dialog, the result panels and the in-level loading screen")
        .field("SFX_Elements", &L::SFX_Elements)
        .help("the level's background sound, the jingle source and clips and the countdown sound")
        .field("chapters", &L::chapters)
        .help("every chapter's script, indexed by chapter number")
        .field("Levels", &L::Levels)
        .help("the chosen chapter's levels in level order, built at creation")
        .field("Canvas", &L::Canvas)
        .help("the HUD canvases hidden while the intro cutscene plays")
        .field("Current", &L::Current)
        .help("the level being played, from 1, copied from the chosen level")
        .field("isTimerEnabled", &L::isTimerEnabled)
        .help("the level timer counts down the level's time, one step a second of game time")
        .field("isFreeMode", &L::isFreeMode)
        .help("copied from the chapter: the level runs the free-mode ad breaks")
        .field("BikeExitBtn", &L::BikeExitBtn)
        .help("the bike's exit button, shown at creation")
        .field("BikeSpawnBtn", &L::BikeSpawnBtn)
        .help("the bike's spawn button, hidden at creation")
        .field("isShooter", &L::isShooter)
        .help("the player stands on foot (from placing until the next teardown); the pursuits read "
              "it")
        .field("shooterPlayer", &L::shooterPlayer)
        .help("the on-foot player character; the enemies start by looking it up here")
        .field("shooterWeapons", &L::shooterWeapons)
        .help("the on-foot weapon rack the enemies and the HUD read")
        .field("shooterNpcRegistry", &L::shooterNpcRegistry)
        .help("the enemies' registry; each enemy joins it when it starts")
        .field("objectiveText", &L::objectiveText)
        .help("the objective dialog's body, set to the level's objective line")
        .field("LevelTime", &L::LevelTime)
        .help("seconds left on the level timer")
        .field("Objectives", &L::Objectives)
        .help("objective events still needed to win; at 0 the level check wins")
        .field("Instruction", &L::Instruction)
        .help("the instruction lines shown between enemy vehicle waves")
        .field("bikeButton", &L::bikeButton)
        .help("the button that offers the bike, shown inside a bike zone")
        .field("carButton", &L::carButton)
        .help("the button that offers the car, shown inside a car zone")
        .field("shootingButton", &L::shootingButton)
        .help("the on-foot button, shown while in a vehicle")
        .field("collectedCoins", &L::collectedCoins)
        .help("coins picked up in this level")
        .field("cross", &L::cross)
        .help("the crosshair objects, looked up once")
        .field("isfirst", &L::isfirst)
        .help("the crosshairs have been looked up")
        .field("currentPlayerID", &L::currentPlayerID)
        .help("the index of the current stage in the level's modes; -1 before the first")
        .field("transitionImage", &L::transitionImage)
        .help("the full-screen black image a mode switch fades through")
        .field("currentLevel", &L::currentLevel)
        .help("the active level")
        .field("iscomplete", &L::iscomplete)
        .help("the result sequence has started; later checks change nothing")
        .field("ispause", &L::ispause)
        .help("the game is paused")
        .field("allAudioSource", &L::allAudioSource)
        .help("every audio source of the scene, filled when all sounds stop for a result")
        .field("civilainCasualityCount", &L::civilainCasualityCount)
        .help("civilians killed in this level")
        // Our own, after the controller's fields.
        .field("completeRewardText", &L::completeRewardText)
        .help("the reward beside the balance on the success panel (\"+500\"), counted up with it")
        .op("ActivateLevel", &L::ActivateLevel)
        .help("turns on level Current alone (and the civilians when it has them) and takes its "
              "objectives and time")
        .op("HideOrActiveCanvas", &L::HideOrActiveCanvas)
        .help("hides (true) or shows the HUD canvases: a canvas group's alpha, else its object")
        .op("InitializeObjective", &L::InitializeObjective)
        .help("opens the objective dialog with the level's line and all but stops time until it is "
              "confirmed")
        .op("SpawnPlayer", &L::SpawnPlayer)
        .help("moves to the level's next stage and places the player in its mode; nothing past the "
              "last")
        .op("ChangePlayer", &L::ChangePlayer)
        .help("brings up the avatar of the mode in force at the level's spawn point")
        .op("DisableCurrentConfiguration", &L::DisableCurrentConfiguration)
        .help("tears the first mode down and moves the spawn point to its avatar for the second; "
              "false when both are the same")
        .op("MakeMeACar", &L::MakeMeACar)
        .help("the car button: into the kept car where the player stands")
        .op("MakeMeABike", &L::MakeMeABike)
        .help("the bike button: onto the kept bike where the player stands")
        .op("MakeMeAShooter", &L::MakeMeAShooter)
        .help("the on-foot button: out of the vehicle onto the street beside it")
        .op("leaveBike", &L::leaveBike)
        .help("ends a ride: the rider stands beside the vehicle and is offered to get on again")
        .op("rideAgain", &L::rideAgain)
        .help("the get-on button: back into the vehicle the player last left, brought beside the "
              "player")
        .op("ButtonsManager", &L::ButtonsManager)
        .help("shows or hides the car (Car) or bike (Bike) button; a trigger zone calls it")
        .op("DelayedChangePlayer", &L::DelayedChangePlayer)
        .help("routine: fades to black, places the new avatar, holds for the seconds given, fades "
              "back")
        .op("DelayedKinematica", &L::DelayedKinematica)
        .help("routine: after the real seconds given the on-foot player falls free under physics")
        .op("DelayedEnabler", &L::DelayedEnabler)
        .help("routine: a frame later turns on the on-foot rig and the level's enemies and marks "
              "the level running")
        .op("CutSceneOn", &L::CutSceneOn)
        .help(
            "plays the level's intro: crosshairs off, HUD hidden, the screen fading out at its end")
        .op("CutSceneOff", &L::CutSceneOff)
        .help("routine: after the real seconds given ends the intro, brings the HUD back, spawns "
              "the player and opens the objective")
        .op("Fade", &L::Fade)
        .help("fades the screen to black over the seconds given, after the delay given, and clears "
              "it at once")
        .op("crosshire", &L::crosshire)
        .help("switches the crosshairs on or off a tenth of a second later (they are looked up the "
              "first time)")
        .op("changecrosshire", &L::changecrosshire)
        .help("routine behind crosshire: waits, looks the crosshairs up once and switches them")
        .op("OK_DIALOG_PRESSED", &L::OK_DIALOG_PRESSED)
        .help("the objective dialog's button: closes it and lets time run, the level starts")
        .op("PauseGame", &L::PauseGame)
        .help("pauses: time all but stopped, vehicle sounds muted, the pause banner and, later, an "
              "ad")
        .op("ResumeGame", &L::ResumeGame)
        .help("resumes: time runs again, vehicle sounds back, the play banner")
        .op("RetryLevel", &L::RetryLevel)
        .help("leaves for this scene again through the loading screen (the level is played anew)")
        .op("NextLevel", &L::NextLevel)
        .help("leaves for the level list with the next level chosen; nothing on the chapter's last "
              "level")
        .op("MainMenu", &L::MainMenu)
        .help("leaves for the main menu through the loading screen")
        .op("AdWait", &L::AdWait)
        .help("routine: leaving: reports the kill count in free and zombie mode, then loads the "
              "scene given 3 s later")
        .op("WaitForNativeAd", &L::WaitForNativeAd)
        .help("routine: the leave's second half: 1 s later hides the native ad and loads the scene "
              "given")
        .op("VehicleAudioSourceManager", &L::VehicleAudioSourceManager)
        .help("unmutes (true) or mutes the kept car's and bike's sounds while they are in play")
        .op("StopAllSounds", &L::StopAllSounds)
        .help("stops every sound of the scene but the jingle source, for the result")
        .op("FreeModeAdManager", &L::FreeModeAdManager)
        .help("routine: the free-mode ad breaks, for as long as the level runs")
        .op("DelayedAd", &L::DelayedAd)
        .help("routine: after the real seconds given asks for the pause interstitial")
        .op("showNativeAd", &L::showNativeAd)
        .help("swaps the banner for the result panel's")
        .op("EnemyKilled", &L::EnemyKilled)
        .help("an enemy's hit points ran out: one more kill on the counter")
        .op("UpdateKillCount", &L::UpdateKillCount)
        .help("writes the kills (and, unless endless, the target) into the HUD counter")
        .op("CivilianKilled", &L::CivilianKilled)
        .help("writes the civilians killed into the HUD counter (free play)")
        .op("OnLevelCheck", &L::OnLevelCheck)
        .help("decides the level after an objective or a failure (true: the on-foot player died)")
        .op("GameTimer", &L::GameTimer)
        .help("one second of the level timer: the countdown sound near the end, a loss at zero")
        .op("OnLevelStatus", &L::OnLevelStatus)
        .help("routine: the result sequence: jingle, panel, progress, reward and the result ad")
        .op("UpdateLevel", &L::UpdateLevel)
        .help(
            "writes a win: the chapter's next level unlocked, the chapter completed after its last")
        .op("UpdateCoins", &L::UpdateCoins)
        .help("a picked coin flies to the counter and pays 20 coins")
        .op("AddCoins", &L::AddCoins)
        .help("pays and counts up the coins given on the success panel")
        .op("CoinsAnimator", &L::CoinsAnimator)
        .help("routine: pays the coins given and counts the success panel's balance up to them")
        .op("DelayedSoundFX", &L::DelayedSoundFX)
        .help("routine: after the real seconds given plays the six coin ticks")
        .op("OnEnemyRagdoll", &L::OnEnemyRagdoll)
        .help("an enemy went down as a ragdoll: one objective fewer, then the level check")
        .op("OnPlayerDied", &L::OnPlayerDied)
        .help("the on-foot player died: the level is lost unless it is already won");
}

} // namespace game

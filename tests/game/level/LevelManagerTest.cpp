/*
 * Loads a small level scene after choosing a chapter, level, car and bike, then checks what
 * LevelManager has set up by the time loading returns and what its start step adds on the first
 * frame. The choices live in GameManager and are read during the load, so each test calls choose()
 * before load(). Tests that loop over cases shut the world down first, so that each case starts
 * from a freshly built scene. Effects outside the scene are read back from the log, the recorded
 * events and the recorded ad calls. The last test loads no scene and pins the registered field
 * names and enum values.
 */
#include "game/level/LevelManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/level/ChapterScript.h"
#include "game/level/LevelData.h"
#include "game/state/GameManager.h"
#include "kits/KitTypes.h"
#include "kits/vehicles/FollowCamera.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using game::GameManager;
using game::LevelManager;

// The level fixture scene loaded for a chosen chapter, level, car and bike.
class LevelManagerTest : public ::test::DeviceRun {
  protected:
    // The loader is a member with its own initialiser, so it exists before this body runs. Its
    // builder is set once and serves every later load, including those that follow a shutdown of
    // the world.
    LevelManagerTest() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
        engine->world().setSceneBuilder(loader.builder());
    }

    // Chapters count from 0, while levels, cars and bikes count from 1: choose(1, 4) picks
    // Chapter1 and its Level4, the item at index 3 of Levels. A car or bike of 0 means none is
    // chosen.
    void choose(int chapter, int level, int car = 0, int bike = 0) {
        GameManager::currentChapter() = chapter;
        GameManager& state = GameManager::Instance();
        state.CurrentLevel = level;
        state.CurrentCar = car;
        state.CurrentBike = bike;
    }
    // The controller has done its creation work when this returns, but no frame has run, so its
    // start step is still to come. Tests use that gap to check the state at creation or to change
    // a field the start step reads.
    LevelManager& load(const std::string& scene = "level_fixture.json") {
        auto error = engine->world().loadFileNow("scenes/" + scene);
        EXPECT_FALSE(error.has_value()) << *error;
        LevelManager* controller = LevelManager::Instance();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    GameObject* at(const std::string& path) { return engine->world().findByPath(path); }
    // A missing object counts as inactive, so a false result alone does not show that the path
    // exists.
    bool active(const std::string& path) {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) {
        return at(path)->getComponent<engine::ui::Text>()->text;
    }
    // Index of the first log line containing `needle`, or -1.
    int logIndex(std::string_view needle) const {
        const auto& lines = log.lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text.find(needle) != std::string::npos)
                return static_cast<int>(i);
        // Below every real index, so tests compare with 0: less than 0 means the line was never
        // logged, 0 or more that it was.
        return -1;
    }

    // Built from the registry of the base fixture, which is complete before this member is
    // initialised.
    engine::SceneLoader loader{registry, PURSUIT_TEST_DATA};
};

TEST_F(LevelManagerTest, BuildsTheChosenChaptersLevelsAndActivatesTheChosenOne) {
    choose(1, 4);
    LevelManager& lm = load();

    EXPECT_EQ(lm.chapterIndex, 1);
    EXPECT_EQ(lm.Current, 4);
    ASSERT_EQ(lm.Levels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::string path = "/Chapters/Chapter1/Level" + std::to_string(i + 1);
        // Compares pointers, so Levels must hold the scene's own components, in the order of their
        // numbers.
        EXPECT_EQ(lm.Levels[static_cast<std::size_t>(i)].get(),
                  at(path)->getComponent<game::LevelData>());
        EXPECT_EQ(active(path), i == 3) << path;
    }
    // The same reference as the list's item, not a second copy of the level's data.
    EXPECT_EQ(lm.currentLevel, lm.Levels[3]);
    // The level's counts are copied; its civilians are off.
    EXPECT_EQ(lm.Objectives, 3);
    EXPECT_FLOAT_EQ(lm.LevelTime, 120.5f);
    EXPECT_FALSE(active("/Population"));
    EXPECT_FALSE(lm.isFreeMode);
    EXPECT_EQ(lm.currentPlayerID, 0); // the first stage is taken at creation
}

// Setting Current changes nothing by itself; ActivateLevel() reads it, switches the old level off
// and the new one on, and copies the new level's counts. The civilians, off for level 4, come back
// because level 2 allows them.
TEST_F(LevelManagerTest, ActivateLevelSwitchesToTheNewCurrentLevel) {
    choose(1, 4);
    LevelManager& lm = load();
    lm.Current = 2;
    lm.ActivateLevel();
    EXPECT_FALSE(active("/Chapters/Chapter1/Level4"));
    EXPECT_TRUE(active("/Chapters/Chapter1/Level2"));
    EXPECT_TRUE(active("/Population"));
    EXPECT_EQ(lm.Objectives, 1);
    EXPECT_FLOAT_EQ(lm.LevelTime, 0.f);
}

// The chosen car is put in item 0 whatever its own number: with car 2, cars[0] refers to Car2. The
// others are destroyed, yet the list keeps its three items.
TEST_F(LevelManagerTest, KeepsOnlyTheChosenCarAsItemZeroAndTheCarCameraFollowsIt) {
    struct Case {
        int car;
        const char* kept; // nullptr: none kept
    };
    for (const Case c :
         {Case{2, "/Cars/Car2"}, Case{1, "/Cars/Car1"}, Case{3, "/Cars/Car3"}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.car);
        // The case before has destroyed cars, so the scene has to be built anew to have all three
        // again.
        engine->world().shutdown();
        choose(0, 1, c.car, 0);
        LevelManager& lm = load();
        // Looked up before the frame below, while every car can still be found by its path.
        GameObject* chosen = c.kept ? at(c.kept) : nullptr;
        if (chosen) {
            EXPECT_EQ(lm.cars[0].get(), chosen);
            EXPECT_EQ(
                lm.carCameraObject->getComponent<kits::vehicles::FollowCamera>()->target.get(),
                chosen);
        }
        engine->frame(); // destroys are deferred to the end of the frame
        for (int i = 1; i <= 3; ++i) {
            const std::string path = "/Cars/Car" + std::to_string(i);
            // The null test comes first because comparing a std::string with a null pointer is
            // undefined. With car 0 it makes the expected value false for all three paths.
            EXPECT_EQ(at(path) != nullptr, c.kept && path == c.kept) << path;
        }
        // With nothing chosen item 0 is item 0's own reference, to a destroyed car.
        if (!chosen) {
            // The reference is still in the list but tests as empty once its object is destroyed,
            // so code that walks the cars has to check each one.
            EXPECT_FALSE(lm.cars[0]);
        }
        ASSERT_EQ(lm.cars.size(), 3u);
    }
}

TEST_F(LevelManagerTest, KeepsOnlyTheChosenBike) {
    for (int bike : {0, 1, 2}) {
        SCOPED_TRACE(bike);
        engine->world().shutdown();
        choose(0, 1, 0, bike);
        LevelManager& lm = load();
        // Destroys take effect at the end of a frame; before this one the bikes not chosen could
        // still be found.
        engine->frame();
        EXPECT_EQ(at("/Bikes/Bike1") != nullptr, bike == 1);
        EXPECT_EQ(at("/Bikes/Bike2") != nullptr, bike == 2);
        // With no bike chosen the reference is null, unlike the list of cars, which keeps an item
        // for a destroyed car.
        EXPECT_EQ(lm.CurrentBike.get(),
                  bike == 0 ? nullptr : at("/Bikes/Bike" + std::to_string(bike)));
    }
}

TEST_F(LevelManagerTest, ChapterHudDependsOnTheFreePlayChapter) {
    for (int chapter : {0, 1, 2, 3}) {
        SCOPED_TRACE(chapter);
        engine->world().shutdown();
        choose(chapter, 1);
        LevelManager& lm = load();
        // Free play is the fixture's last chapter, index 3. The other three must all give the
        // ordinary HUD.
        const bool freePlay = chapter == 3;
        EXPECT_EQ(active("/Hud/ShootingPanel"), freePlay);
        EXPECT_EQ(active("/Hud/CoinsPanel"), freePlay);
        // The counter is reset even while its panel is hidden.
        EXPECT_EQ(text("/Hud/CoinsPanel/Count"), "0");
        EXPECT_EQ(text("/Hud/PauseLine"), freePlay ? "Be the dirty cop." : "Paused");
        EXPECT_EQ(lm.isFreeMode, freePlay);
    }
}

TEST_F(LevelManagerTest, WithoutCutsceneThePlayerSpawnsAndTheObjectiveWaitsAtCreation) {
    choose(1, 4);
    // Both flags are set beforehand so that finding them false below shows the controller cleared
    // them, and not merely that they started out false.
    GameManager::Instance().isgamestart = true;
    GameManager::Instance().isAdsStop = true;
    load();
    // All of this happens before the first frame.
    LevelManager& lm = *LevelManager::Instance();
    EXPECT_EQ(lm.currentPlayerID, 0);
    EXPECT_EQ(lm.playerType, game::PlayerType::Car);
    // This line is logged when a level has a cutscene, as the next test checks, so its absence
    // shows that the other path was taken.
    EXPECT_LT(logIndex("crosss hire"), 0);
    EXPECT_TRUE(active("/Dialogs/Objective"));
    EXPECT_EQ(text("/Dialogs/Objective/Body"), "Park in every bay.");
    // The waiting dialog all but stops time. The scale is small but not zero, so scaled time still
    // creeps forward.
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0.0001f);
    // The first stage is driven in a car, so the player on foot stays switched off.
    EXPECT_FALSE(active("/Player"));
    EXPECT_TRUE(active("/Controls/BikeExit"));
    EXPECT_FALSE(active("/Controls/BikeSpawn"));
    EXPECT_FALSE(GameManager::Instance().isgamestart);
    EXPECT_FALSE(GameManager::Instance().isAdsStop);
    // The whole list is compared, so an extra ad call during the load fails the test as surely as
    // a missing one.
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"nativeHidden 0"}));
}

TEST_F(LevelManagerTest, ALevelWithACutsceneLeavesSpawnAndObjectiveToTheIntro) {
    choose(0, 2);
    LevelManager& lm = load();
    EXPECT_TRUE(active("/Chapters/Chapter0/Level2/Intro"));
    EXPECT_GE(logIndex("crosss hire"), 0);
    // -1 means no stage has been taken yet. Without a cutscene the first stage, 0, is taken at
    // creation.
    EXPECT_EQ(lm.currentPlayerID, -1);
    EXPECT_FALSE(active("/Dialogs/Objective"));
    // Time runs at full speed here, since the objective dialog that slows it has not been opened.
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.f);
}

// The two canvases take different paths. Hud has a CanvasGroup, so hiding it sets alpha to 0 and
// leaves the object active; Controls is switched off as an object. Passing false undoes both.
TEST_F(LevelManagerTest, HideOrActiveCanvasFadesGroupsAndSwitchesOtherCanvases) {
    choose(0, 1);
    LevelManager& lm = load();
    auto* group = at("/Hud")->getComponent<engine::ui::CanvasGroup>();
    lm.HideOrActiveCanvas(true);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_TRUE(active("/Hud"));
    EXPECT_FALSE(active("/Controls"));
    lm.HideOrActiveCanvas(false);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_TRUE(active("/Controls"));
}

TEST_F(LevelManagerTest, StartStepLogsTheStartEventPerChapterAndLevel) {
    struct Case {
        int chapter, level;
        std::vector<std::string> events;
    };
    // Ordinary chapters log the chapter plus one and the level as it is, so chapter 1, level 4
    // gives "User_Started_2_4". Chapter 3 has a name for level 1 and another for level 2, and logs
    // nothing for level 3.
    const std::vector<Case> cases = {
        {1, 4, {"User_Started_2_4"}},        {0, 1, {"User_Started_1_1"}},
        {2, 1, {"User_Started_3_1"}},        {3, 1, {"User_Started_FreeMode"}},
        {3, 2, {"User_Started_ZombieMode"}}, {3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + "/" + std::to_string(c.level));
        engine->world().shutdown();
        // Each case compares the whole list of events, so those of the case before must not be in
        // it.
        engine->records().clearMark();
        choose(c.chapter, c.level);
        load();
        // Set after the load and before the frame, so that an empty status afterwards can only
        // come from what ran in that frame.
        GameManager::Instance().GameStatus = "Loose";
        EXPECT_TRUE(events().empty()); // nothing before the start step
        engine->frame();
        EXPECT_EQ(events(), c.events);
        // Running: cleared by the start step (an on-foot stage's enabler writes empty text).
        const auto& status = GameManager::Instance().GameStatus;
        // The status may be unset or hold empty text, and both count as cleared. The first test
        // also keeps the second from reading a status that is not there.
        EXPECT_TRUE(!status || status->empty());
    }
}

TEST_F(LevelManagerTest, StartStepDiscardsTheRenderTextureAndRunsTheTimerOnlyWhenEnabled) {
    for (bool timer : {false, true}) {
        SCOPED_TRACE(timer);
        engine->world().shutdown();
        log.clearMark();
        choose(0, 1);
        LevelManager& lm = load();
        // The start step reads this flag, so it has to be set between the load and the first
        // frame.
        lm.isTimerEnabled = timer;
        engine->frame();
        // Each pass has a new controller with its own texture, so the count is 1 both times and
        // does not depend on the timer.
        EXPECT_EQ(lm.rt.discardCount(), 1);
        // The first second is counted off at once; the repeating call waits a second.
        EXPECT_FLOAT_EQ(lm.LevelTime, timer ? 89.f : 90.f);
    }
}

// The sound object has to exist before the load, because the controller halves the volume while it
// is being created: 0.8 becomes 0.4. It has to give back the earlier volume, not a fixed one.
TEST_F(LevelManagerTest, MusicIsHalvedForTheLevelAndRestoredWhenTheControllerGoes) {
    choose(0, 1);
    GameObject& sound = engine->world().createObject("SoundManager");
    // Keeps the object through the scene load below; otherwise it would go with the old scene and
    // the music pointer would be left dangling.
    engine->world().dontDestroyOnLoad(sound);
    auto* music = sound.addComponent<engine::audio::AudioSource>();
    // The component is added through its registered name, so this test needs no header for its
    // class.
    const engine::meta::TypeInfo* soundManager = registry.find("SoundManager");
    ASSERT_NE(soundManager, nullptr);
    sound.addComponent(*soundManager);
    music->setVolume(0.8f);

    LevelManager& lm = load();
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    // Only the ad calls made when the controller goes are of interest, not those made during the
    // load.
    engine->records().clearMark();
    // Switching the object off is enough to restore the volume; nothing is destroyed here and no
    // frame has to run.
    lm.gameObject().setActive(false);
    EXPECT_FLOAT_EQ(music->volume(), 0.8f);
    EXPECT_EQ(adCalls(), (std::vector<std::string>{"hideBanner", "banner 0"}));
}

TEST_F(LevelManagerTest, InstanceFindsTheControllerOfTheNewSceneAfterALoad) {
    choose(0, 1);
    LevelManager* first = &load();
    EXPECT_EQ(LevelManager::Instance(), first);
    // Destroys the first controller, so the pointer to it must not be followed from here on.
    // Instance() has to give null in between and not the old address, or callers would reach a
    // dead object.
    engine->world().shutdown();
    engine->frame();
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    LevelManager* second = &load();
    EXPECT_EQ(LevelManager::Instance(), second);
}

} // namespace

namespace {

// Scene files and the other game parts name these fields: every one registered, spelt as they
// spell it, in declaration order, and every type they use known to the registry. Fields of
// our own (the success panel's reward line) come after them.
TEST(LevelTypes, RegisterTheControllersFieldsByTheirNamesInOrder) {
    engine::meta::Registry registry;
    engine::meta::registerEngineTypes(registry);
    kits::registerKitTypes(registry);
    game::registerGameTypes(registry);
    // Asked only after all three sets are registered, because a field in one set may use a type
    // that another one defines.
    EXPECT_EQ(registry.undefinedTypes(), std::vector<std::string>{});
    const engine::meta::TypeInfo* type = registry.find("LevelManager");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    // Static fields are left out of the ordered list; Instance is one of them and is looked up by
    // name further down.
    for (const auto& f : type->ownFields())
        if (!f.isStatic)
            names.push_back(f.name);
    // Names and order are both compared, so adding, renaming or moving a field of the controller
    // means changing this list too. Odd spellings are part of the contract: correcting one would
    // break the scene files that use it.
    const std::vector<std::string> expected = {"chapterIndex",
                                               "playerType",
                                               "PlayerMain",
                                               "ShooterObject",
                                               "fpsCamera",
                                               "Bike",
                                               "cars",
                                               "carControls",
                                               "carCameraObject",
                                               "populationObject",
                                               "freeModeAdLoader",
                                               "parkingFiller",
                                               "bikeExitButton",
                                               "bikeSpawnButton",
                                               "joystick",
                                               "run",
                                               "zoomButton",
                                               "fadeImage",
                                               "enemyCount",
                                               "coinsCount",
                                               "completeCoinsText",
                                               "pauseText",
                                               "killed",
                                               "CurrentBike",
                                               "rt",
                                               "Game_Elements",
                                               "SFX_Elements",
                                               "chapters",
                                               "Levels",
                                               "Canvas",
                                               "Current",
                                               "isTimerEnabled",
                                               "isFreeMode",
                                               "BikeExitBtn",
                                               "BikeSpawnBtn",
                                               "isShooter",
                                               "shooterPlayer",
                                               "shooterWeapons",
                                               "shooterNpcRegistry",
                                               "objectiveText",
                                               "LevelTime",
                                               "Objectives",
                                               "Instruction",
                                               "bikeButton",
                                               "carButton",
                                               "shootingButton",
                                               "collectedCoins",
                                               "cross",
                                               "isfirst",
                                               "currentPlayerID",
                                               "transitionImage",
                                               "currentLevel",
                                               "iscomplete",
                                               "ispause",
                                               "allAudioSource",
                                               "civilainCasualityCount",
                                               "completeRewardText"};
    EXPECT_EQ(names, expected);
    EXPECT_NE(type->field("Instance"), nullptr);
    const engine::meta::TypeInfo* playerType = registry.find("PlayerType");
    ASSERT_NE(playerType, nullptr);
    // The numbers matter as well as the names: a new kind put in front of these would shift them,
    // and any stored number would then mean another kind.
    EXPECT_EQ(*playerType->enumValue("Shooter"), 0);
    EXPECT_EQ(*playerType->enumValue("Car"), 1);
    EXPECT_EQ(*playerType->enumValue("Bike"), 2);
}

} // namespace

/*
 * Checks what LevelManager does when a shooter level is won, lost or left undecided, with the
 * engine stepped frame by frame. Tests call load to build the fixture scene, drive it through
 * ShooterEvents or direct calls, and then read the results from labels, object states, played
 * clips, ad calls, analytics events and stored preferences. Markers cleared by markAll separate
 * setup from the action under test. GameManager, GameData and the preferences outlive a world, so
 * cases that loop shut the world down and load it again before setting their own state.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/meta/Registry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/level/LevelData.h"
#include "game/level/LevelManager.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"
#include "game/state/GameManager.h"
#include "kits/KitTypes.h"
#include "kits/shooter/ShooterEvents.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using game::GameData;
using game::GameManager;
using game::LevelManager;
using kits::shooter::ShooterEvents;

// The level fixture scene with the result HUD, panels and sounds the outcome code drives,
// running at normal speed (the objective dialog is taken as dismissed).
class LevelOutcomeTest : public ::test::DeviceRun {
  protected:
    // The loader member is built before this body runs, so its builder can be handed to the world
    // here. This has to come before the first load.
    LevelOutcomeTest() : DeviceRun({&kits::registerKitTypes, &game::registerGameTypes}) {
        startRun();
        engine::installServices(*engine);
        engine->world().setSceneBuilder(loader.builder());
    }

    // Chapter and level are set before the scene loads, so the controller starts on the right
    // level. The returned reference is good only until the next world shutdown.
    LevelManager& load(int chapter, int level) {
        GameManager::currentChapter() = chapter;
        GameManager::Instance().CurrentLevel = level;
        auto error = engine->world().loadFileNow("scenes/level_fixture.json");
        // The message is evaluated only when the expectation fails, so an empty error is not
        // dereferenced on success.
        EXPECT_FALSE(error.has_value()) << *error;
        LevelManager& lm = *LevelManager::Instance();
        engine::World& world = engine->world();
        // The sound objects and labels are wired in before the first frame, so they are in place
        // when the start step runs.
        GameObject& sounds = world.createObject("Sounds");
        lm.SFX_Elements.Background_SFX = &world.createObject("Background", &sounds);
        lm.SFX_Elements.CoundDownSFX = &world.createObject("Countdown", &sounds);
        // Starts inactive, so a later active state shows that the timer switched the countdown on.
        lm.SFX_Elements.CoundDownSFX->setActive(false);
        lm.SFX_Elements.FXAudioSource =
            world.createObject("FX", &sounds).addComponent<engine::audio::AudioSource>();
        lm.enemyCount = world.createObject("Kills", at("/Hud")).addComponent<engine::ui::Text>();
        lm.completeCoinsText =
            world.createObject("Coins", at("/Dialogs/Complete")).addComponent<engine::ui::Text>();
        engine->frame(); // the start step
        // Set after the start step, so whatever that frame or an earlier case left in the status
        // does not reach the test.
        GameManager::Instance().GameStatus = "";
        engine->time().timeScale = 1.f;
        return lm;
    }
    // A sound manager whose music is its object's first audio source.
    game::SoundManager& addSoundManager() {
        // The reward test creates this before calling load and uses it afterwards, so the object
        // has to survive a scene load.
        GameObject& object = engine->world().createObject("SoundManager");
        music = object.addComponent<engine::audio::AudioSource>();
        auto* coins = object.addComponent<engine::audio::AudioSource>();
        auto* manager = object.addComponent<game::SoundManager>();
        manager->MyaudioSource = music;
        manager->coinAddSource = coins;
        manager->coinAddSound = "coin_tick";
        return *manager;
    }

    GameObject* at(const std::string& path) { return engine->world().findByPath(path); }
    bool active(const std::string& path) {
        // A missing path counts as inactive, and so does an object that is on under a parent that
        // is off.
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    void runFor(double realSeconds) {
        // Measured in real time, so it ends even when the time scale is close to zero. Whole
        // frames are run, so it can overshoot by part of a frame.
        const double end = engine->time().realtime + realSeconds;
        while (engine->time().realtime < end)
            engine->frame();
    }
    engine::audio::AudioSystem& audio() const {
        return *engine->system<engine::audio::AudioSystem>();
    }
    void markAll() {
        engine->records().clearMark();
        audio().clearMark();
    }
    // Clip names in play order with repeats kept, so a jingle played twice shows up twice.
    std::vector<std::string> clips() const {
        std::vector<std::string> out;
        for (const auto& p : audio().playsSinceMark())
            out.push_back(p.clip);
        return out;
    }
    std::vector<engine::audio::SoundPlay> playsOf(const std::string& clip) const {
        std::vector<engine::audio::SoundPlay> out;
        for (const auto& p : audio().playsSinceMark())
            if (p.clip == clip)
                out.push_back(p);
        return out;
    }
    int interstitials() const {
        int n = 0;
        // A prefix match: "interstitial 2" adds one, "banner 1" adds nothing.
        for (const std::string& call : adCalls())
            n += call.rfind("interstitial", 0) == 0;
        return n;
    }
    // The path must exist and carry a Text, as neither is checked.
    std::string text(const std::string& path) {
        return at(path)->getComponent<engine::ui::Text>()->text;
    }

    engine::SceneLoader loader{registry, PURSUIT_TEST_DATA};
    engine::audio::AudioSource* music = nullptr;
};

TEST_F(LevelOutcomeTest, KillCounterShowsTheTargetExceptInEndlessLevels) {
    struct Case {
        int chapter, level;
        const char* shown;
    };
    // Chapter 1 level 4 shows kills against the target; chapter 3 level 1 is endless and shows the
    // bare count.
    for (const Case c : {Case{1, 4, "3 / 3"}, Case{3, 1, "3"}}) {
        SCOPED_TRACE(c.shown);
        engine->world().shutdown();
        LevelManager& lm = load(c.chapter, c.level);
        lm.currentLevel->kills = 3;
        // The kit's hit-point report counts the kill; it leaves the objectives alone.
        GameObject& enemy = engine->world().createObject("Enemy");
        for (int i = 0; i < 3; ++i)
            ShooterEvents::current().enemyDied(enemy);
        EXPECT_EQ(lm.killed, 3);
        EXPECT_EQ(lm.enemyCount->text, c.shown);
        // Three deaths leave the objectives at their starting values, 3 and 0. Ragdoll events are
        // what bring them down.
        EXPECT_EQ(lm.Objectives, c.chapter == 1 ? 3 : 0);
        // The civilian count takes over the same label and has no target part, even in chapter 1
        // where kills read "3 / 3".
        lm.civilainCasualityCount = 2;
        lm.CivilianKilled();
        EXPECT_EQ(lm.enemyCount->text, "2");
    }
}

TEST_F(LevelOutcomeTest, LevelCheckTriesObjectivesFirstAndHonoursEndlessLevels) {
    struct Case {
        const char* name;
        int chapter, level; // chapter 3 level 1 is endless
        int objectives;
        std::optional<std::string> status;
        bool isFPSDeath;
        const char* jingle; // nullptr: nothing decided
        bool panelWon;
    };
    const std::vector<Case> cases = {
        {"objectives done", 1, 4, 0, "", false, "complete", true},
        // Objectives done is a win, jingle and panel, whatever the status says.
        {"objectives done outranks a loss", 1, 4, 0, "Loose", false, "complete", true},
        {"lost", 1, 4, 2, "Loose", false, "failed", false},
        {"parked with bays left: failure jingle, won panel", 1, 4, 2, "Parked", false, "failed",
         true},
        {"undecided", 1, 4, 2, "", false, nullptr, false},
        {"undecided with no status", 1, 4, 2, std::nullopt, false, nullptr, false},
        {"endless ignores objective checks", 3, 1, 0, "Loose", false, nullptr, false},
        {"endless: death after the target is a win", 3, 1, 0, "Loose", true, "complete", true},
        {"endless: death before the target is a loss", 3, 1, 4, "Loose", true, "failed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->world().shutdown();
        LevelManager& lm = load(c.chapter, c.level);
        lm.Objectives = c.objectives;
        GameManager::Instance().GameStatus = c.status;
        markAll();
        lm.OnLevelCheck(c.isFPSDeath);
        // Read before any frame runs, so the jingle has to play inside the check itself.
        EXPECT_EQ(clips(),
                  c.jingle ? std::vector<std::string>{c.jingle} : std::vector<std::string>{});
        // Background sound goes off exactly when an outcome is decided.
        EXPECT_EQ(active("/Sounds/Background"), c.jingle == nullptr);
        EXPECT_EQ(lm.iscomplete, c.jingle != nullptr);
        // Just longer than the 2 s panel delay. In undecided cases neither panel may have appeared
        // by then.
        runFor(2.2);
        EXPECT_EQ(active("/Dialogs/Complete"), c.jingle && c.panelWon);
        EXPECT_EQ(active("/Dialogs/Failed"), c.jingle && !c.panelWon);
    }
}

TEST_F(LevelOutcomeTest, ThreeRagdollKillsWinWithPanelEventRewardAndInterstitialInOrder) {
    GameData::setCoins(1000);
    game::SoundManager& sound = addSoundManager();
    LevelManager& lm = load(1, 4);
    lm.isTimerEnabled = true;
    // Starts the repeating timer so that the test can later see the win cancel it.
    lm.invokeRepeating("GameTimer", 1.f, 1.f);
    GameObject& enemy = engine->world().createObject("Enemy");
    markAll();

    for (int i = 0; i < 2; ++i)
        ShooterEvents::current().enemyRagdoll(enemy);
    // Two of the three objectives are gone, and nothing may sound until the last one.
    EXPECT_EQ(lm.Objectives, 1);
    EXPECT_TRUE(clips().empty());
    ShooterEvents::current().enemyRagdoll(enemy);
    EXPECT_EQ(lm.Objectives, 0);
    EXPECT_EQ(clips(), std::vector<std::string>{"complete"});
    EXPECT_TRUE(music->mute);
    EXPECT_EQ(adCalls(), std::vector<std::string>{"hideBanner"});

    // The panel waits 2 s of game time; the timer stops with it.
    const double decided = engine->time().time;
    while (!active("/Dialogs/Complete"))
        engine->frame();
    // The panel must not come early; the 0.1 s above the delay leaves room for frame steps.
    EXPECT_GE(engine->time().time - decided, 2.0);
    EXPECT_LT(engine->time().time - decided, 2.1);
    EXPECT_EQ(adCalls(),
              (std::vector<std::string>{"hideBanner", "banner 1", "hideBanner", "banner 2"}));
    // The event counts chapters from one while currentChapter counts from zero, so chapter 1 level
    // 4 is reported as 2_4.
    EXPECT_EQ(events(), std::vector<std::string>{"User_Completed_2_4"});
    EXPECT_FALSE(lm.isInvoking("GameTimer"));
    EXPECT_FALSE(active("/Dialogs/Failed"));
    // The panel starts from the previous balance; the reward is stored at once, and the
    // unlock of the panel's frame waits to reach the file with it.
    EXPECT_EQ(lm.completeCoinsText->text, "1000");
    EXPECT_TRUE(prefs.commitsHeld());
    // One more frame stores the 500 reward, taking 1000 to 1500, and releases the held commit. The
    // label keeps the old balance because its count-up has not begun.
    engine->frame();
    EXPECT_EQ(GameData::Coins(), 1500);
    EXPECT_FALSE(prefs.commitsHeld()) << "the unlock and its coins commit together";
    EXPECT_EQ(lm.completeCoinsText->text, "1000");

    // Slowed right down, the real-time count-up, ticks and interstitial still run.
    const double panel = engine->time().realtime;
    // At this scale 2.4 real seconds are only 0.0024 s of game time, so anything that waited on
    // game time would not finish.
    engine->time().timeScale = 0.001f;
    runFor(2.4);
    // Together with the check 0.2 s later, this places the interstitial about 2.5 real seconds
    // after the panel.
    EXPECT_EQ(interstitials(), 0);
    EXPECT_EQ(lm.completeCoinsText->text, "1500");
    runFor(0.2);
    EXPECT_EQ(adCalls().back(), "interstitial 2");
    EXPECT_EQ(interstitials(), 1);
    // After the interstitial the game all but stands still, though the scale is not zero.
    EXPECT_FLOAT_EQ(engine->time().timeScale, 0.00001f);

    const auto ticks = playsOf(sound.coinAddSound);
    // Asserted because the lines below index into the list. Six ticks start at 0.5 s and come 0.12
    // s apart, so the last falls near 1.1 s.
    ASSERT_EQ(ticks.size(), 6u);
    EXPECT_NEAR(ticks.front().realTime - panel, 0.5, 0.05);
    for (std::size_t i = 1; i < ticks.size(); ++i)
        EXPECT_NEAR(ticks[i].realTime - ticks[i - 1].realTime, 0.12, 0.02);
}

TEST_F(LevelOutcomeTest, APlayerDeathLosesWithTheFailedPanelAndPaysNothing) {
    GameData::setCoins(1000);
    LevelManager& lm = load(0, 1);
    GameObject& player = engine->world().createObject("Player");
    markAll();
    ShooterEvents::current().playerDied(player);
    EXPECT_EQ(GameManager::Instance().GameStatus, std::optional<std::string>("Loose"));
    EXPECT_EQ(clips(), std::vector<std::string>{"failed"});
    runFor(2.05);
    EXPECT_TRUE(active("/Dialogs/Failed"));
    EXPECT_FALSE(active("/Dialogs/Complete"));
    EXPECT_EQ(events(), std::vector<std::string>{"User_Failed_1_1"});
    // About 3.95 s after the death there is no interstitial yet; 0.2 s later there is one. On a
    // loss it therefore comes about 2 s after the panel.
    runFor(1.9);
    EXPECT_EQ(interstitials(), 0);
    runFor(0.2);
    EXPECT_EQ(interstitials(), 1);
    EXPECT_EQ(GameData::Coins(), 1000);
    EXPECT_EQ(GameData::GetUnlockedLevels(0), 1);
    // Still empty, since a loss never fills in the win panel's balance.
    EXPECT_EQ(lm.completeCoinsText->text, "");
}

TEST_F(LevelOutcomeTest, TwoChecksAfterAWinGiveTwoJinglesAndOneResult) {
    GameData::setCoins(0);
    LevelManager& lm = load(1, 1);
    lm.Objectives = 0;
    markAll();
    lm.OnLevelCheck(false);
    engine->frame();
    lm.OnLevelCheck(false);
    EXPECT_EQ(clips(), (std::vector<std::string>{"complete", "complete"}));
    // Long enough for the panel and interstitial of a second result to show, had the second check
    // started one.
    runFor(5.0);
    EXPECT_EQ(events(), std::vector<std::string>{"User_Completed_2_1"});
    EXPECT_EQ(interstitials(), 1);
    // One reward from a balance of zero; paying twice would give 1000.
    EXPECT_EQ(GameData::Coins(), 500);
}

TEST_F(LevelOutcomeTest, UpdateLevelUnlocksOnlyAfterTheNewestLevelAndCompletesTheChapter) {
    struct Case {
        const char* name;
        int unlocked, current; // chapter 1 of the fixture has 4 levels
        int unlockedAfter;
        int cardFlag, chapterDone;
    };
    // Level 2 won with 2 unlocked opens 3 and sets the card flag. Level 1 replayed with 3 unlocked
    // changes nothing. Level 4 is the last, so the count stays at 4 and the chapter is marked done
    // instead.
    const std::vector<Case> cases = {
        {"newest level won", 2, 2, 3, 1, 0},
        {"earlier level replayed", 3, 1, 3, 0, 0},
        {"last level won", 4, 4, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->world().shutdown();
        // Preferences outlive the world. Without this, the first case's card flag of 1 and its
        // three unlocked levels would carry into the next.
        for (const char* key : {"LEVEL_CARD_ANIMATION", "ChapterLockStatus1", "UnlockedLevels_1"})
            prefs.deleteKey(key);
        LevelManager& lm = load(1, c.current);
        GameData::UnlockLevel(1, c.unlocked);
        lm.UpdateLevel();
        EXPECT_EQ(GameData::GetUnlockedLevels(1), c.unlockedAfter);
        EXPECT_EQ(prefs.getInt("LEVEL_CARD_ANIMATION", 0), c.cardFlag);
        EXPECT_EQ(prefs.getInt("ChapterLockStatus1", 0), c.chapterDone);
    }
}

TEST_F(LevelOutcomeTest, TheTimerLosesOnlyAtExactlyZero) {
    struct Case {
        float time;
        int calls;
        bool countdown, lost;
    };
    // Each call takes one second off. From 20, four calls leave 16 and the fifth reaches 15, where
    // the countdown starts; the twentieth reaches 0, which loses and silences it. From 20.5 the
    // time steps from 0.5 to -0.5 without meeting zero, so forty calls lose nothing and the
    // countdown stays on.
    for (const Case c :
         {Case{20.f, 4, false, false}, Case{20.f, 5, true, false}, Case{20.f, 19, true, false},
          Case{20.f, 20, false, true}, Case{20.5f, 40, true, false}}) {
        SCOPED_TRACE(std::to_string(c.time) + " x" + std::to_string(c.calls));
        engine->world().shutdown();
        LevelManager& lm = load(1, 4);
        lm.LevelTime = c.time;
        markAll();
        // Called directly with no frames between, so only these calls move the time.
        for (int i = 0; i < c.calls; ++i)
            lm.GameTimer();
        EXPECT_EQ(active("/Sounds/Countdown"), c.countdown);
        EXPECT_EQ(GameManager::Instance().GameStatus == "Loose", c.lost);
        EXPECT_EQ(clips(),
                  c.lost ? std::vector<std::string>{"failed"} : std::vector<std::string>{});
    }
}

TEST_F(LevelOutcomeTest,
       TheTimerStopsOnceTheLevelIsDecidedAndATimeOutInAnEndlessLevelDecidesNothing) {
    LevelManager& lm = load(1, 4);
    lm.LevelTime = 10.f;
    lm.Objectives = 0;
    lm.GameTimer();
    EXPECT_FLOAT_EQ(lm.LevelTime, 10.f);
    // The second way to be decided: an objective is left, but the status is already a loss. The
    // time must hold still here too.
    lm.Objectives = 1;
    GameManager::Instance().GameStatus = "Loose";
    lm.GameTimer();
    EXPECT_FLOAT_EQ(lm.LevelTime, 10.f);

    engine->world().shutdown();
    LevelManager& endless = load(3, 2);
    endless.Objectives = 5;
    // One call brings this to zero. The status becomes a loss, but the endless level's check
    // ignores it without a player death, so there is no jingle and the level stays open.
    endless.LevelTime = 1.f;
    markAll();
    endless.GameTimer();
    EXPECT_EQ(GameManager::Instance().GameStatus, std::optional<std::string>("Loose"));
    EXPECT_TRUE(clips().empty());
    EXPECT_FALSE(endless.iscomplete);
}

TEST_F(LevelOutcomeTest, CoinPickUpsFlyInThenEachPaysTwenty) {
    GameData::setCoins(100);
    LevelManager& lm = load(0, 1);
    GameObject* coin = at("/Hud/CoinsPanel/Coin");
    lm.UpdateCoins();
    lm.UpdateCoins(); // two in flight each add their own amount
    EXPECT_TRUE(coin->activeSelf());
    engine->frame();
    // One frame into the flight the coin is still short of zero on both axes, and further off in y
    // than in x.
    EXPECT_LT(coin->transform().anchoredPosition().x, 0.f);
    EXPECT_LT(coin->transform().anchoredPosition().y, coin->transform().anchoredPosition().x);
    // Nothing is paid while the coins are in flight.
    EXPECT_EQ(GameData::Coins(), 100);
    runFor(1.1);
    // Both flights have landed: 100 plus twice 20. The level's own tally starts from zero, so it
    // holds 40.
    EXPECT_EQ(GameData::Coins(), 140);
    EXPECT_EQ(lm.collectedCoins, 40);
    EXPECT_EQ(text("/Hud/CoinsPanel/Count"), "40"); // written while the panel is hidden
    EXPECT_FALSE(coin->activeSelf());
}

TEST_F(LevelOutcomeTest, TheControllerLeavesTheShooterHubWhenItsSceneGoes) {
    load(1, 4);
    // The same hub is used before and after the shutdown, so a connection left behind by the old
    // controller would still be counted.
    ShooterEvents& hub = ShooterEvents::current();
    EXPECT_EQ(hub.onEnemyRagdoll.connections(), 1u);
    engine->world().shutdown();
    engine->frame();
    EXPECT_EQ(hub.onEnemyDied.connections(), 0u);
    EXPECT_EQ(hub.onEnemyRagdoll.connections(), 0u);
    EXPECT_EQ(hub.onPlayerDied.connections(), 0u);
    LevelManager& lm = load(1, 4);
    EXPECT_EQ(hub.onPlayerDied.connections(), 1u);
    GameObject& enemy = engine->world().createObject("Enemy");
    hub.enemyRagdoll(enemy);
    // A single ragdoll takes the objectives from 3 to 2, which shows that the reloaded controller
    // is connected and counts it once.
    EXPECT_EQ(lm.Objectives, 2);
}

} // namespace

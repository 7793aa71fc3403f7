// The run's sound manager: one instance kept across scene loads, stored volumes, and the
// sounds the other screens ask it for.
#include "game/presentation/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/loop/Engine.h"
#include "engine/loop/Services.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/SceneLoader.h"
#include "game/GameTypes.h"
#include "tests/support/DeviceRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::audio::AudioSource;
using engine::audio::SoundPlay;
using game::SoundManager;

// Asks for the manager in its own creation step, as a menu controller would.
class SoundInstanceProbe : public engine::Component {
  public:
    static void describe(engine::meta::TypeBuilder<SoundInstanceProbe>&) {}
    void awake() override { seen = SoundManager::Instance(); }
    engine::Ref<SoundManager> seen;
};

class SoundManagerTest : public ::test::DeviceRun {
  protected:
    SoundManagerTest()
        : DeviceRun({&game::registerGameTypes}), loader(registry, PURSUIT_TEST_DATA "/scenes") {
        registry.add<SoundInstanceProbe>("SoundInstanceProbe");
        newRun();
    }

    // A run with the engine's services and the sound fixtures as its build table.
    void newRun() {
        startRun();
        engine::installServices(*engine);
        engine->world().setBuildTable({"sound_startup.json", "sound_menu.json", "sound_early.json",
                                       "sound_inactive.json", "runner_menu.json"});
        engine->world().setSceneBuilder(loader.builder());
    }
    // Loads as a scene change does: requested now, performed at the start of the next frame.
    void load(int index) {
        engine->world().loadScene(index);
        engine->frame();
    }
    void seconds(double s) { engine->runFrames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::audio::AudioSystem& audio() { return *engine->system<engine::audio::AudioSystem>(); }
    std::vector<SoundPlay> playsOf(const std::string& clip) {
        std::vector<SoundPlay> out;
        for (const SoundPlay& p : audio().plays())
            if (p.clip == clip)
                out.push_back(p);
        return out;
    }
    std::vector<SoundManager*> managers() { return engine->world().findAll<SoundManager>(true); }
    SoundManager& manager() {
        SoundManager* m = SoundManager::Instance().get();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    bool logged(const std::string& text) const {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [&](const engine::LogLine& l) { return l.text == text; });
    }

    engine::SceneLoader loader;
};

TEST_F(SoundManagerTest, TheFirstManagerStartsTheMenuMusicAndIsKept) {
    load(0);
    ASSERT_EQ(managers().size(), 1u);
    SoundManager& m = manager();
    EXPECT_TRUE(logged("Awake called !SoundManager"));
    EXPECT_EQ(m.gameObject().scene(), &engine->world().survivors());
    AudioSource& music = *m.MyaudioSource;
    EXPECT_EQ(music.clip, "menu_music");
    EXPECT_TRUE(music.isPlaying());
    ASSERT_EQ(playsOf("menu_music").size(), 1u);
    EXPECT_FLOAT_EQ(playsOf("menu_music")[0].volume, 1.f);
    // The scene is built so that other screens find the music as the object's first source.
    EXPECT_EQ(m.gameObject().getComponent<AudioSource>(), &music);
}

TEST_F(SoundManagerTest, ALaterCopyRemovesItselfAndTheMusicPlaysOn) {
    load(0);
    SoundManager* first = &manager();
    seconds(1.0);
    load(1);
    engine->frame();
    EXPECT_TRUE(logged("Awake called !MenuSounds"));
    ASSERT_EQ(managers().size(), 1u);
    EXPECT_EQ(managers()[0], first);
    EXPECT_EQ(SoundManager::Instance().get(), first);
    EXPECT_EQ(engine->world().findByPath("/MenuSounds"), nullptr);
    EXPECT_NE(engine->world().findByPath("/Canvas/Title"), nullptr); // the rest of the scene stays
    // The copy played its own music once in its creation step; the survivor's was not
    // restarted, so it ends 3 s after the first start, not 3 s after the load.
    ASSERT_EQ(playsOf("menu_music").size(), 2u);
    EXPECT_EQ(playsOf("menu_music")[1].sourceName, "MenuSounds");
    EXPECT_TRUE(first->MyaudioSource->isPlaying());
    seconds(2.1);
    EXPECT_FALSE(first->MyaudioSource->isPlaying());
    // Further loads keep it too.
    load(0);
    load(1);
    ASSERT_EQ(managers().size(), 1u);
    EXPECT_EQ(managers()[0], first);
}

TEST_F(SoundManagerTest, StoredVolumesReachTheSourcesOnUpdate) {
    struct Case {
        const char* name;
        bool storeMusic;
        float music;
        bool storeSound;
        float sound;
        float wantMusic;
        float wantSound;
    };
    const Case cases[] = {
        {"nothing stored", false, 0.f, false, 0.f, 1.f, 0.4f},
        {"music slider at 0", true, 0.f, false, 0.f, 0.f, 0.4f},
        {"sound slider at 0", false, 0.f, true, 0.f, 1.f, 0.f},
        {"both moved", true, 0.25f, true, 0.9f, 0.25f, 0.9f},
    };
    load(0);
    SoundManager& m = manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.deleteKey("MusicVolume");
        prefs.deleteKey("SoundVolume");
        if (c.storeMusic)
            prefs.setFloat("MusicVolume", c.music);
        if (c.storeSound)
            prefs.setFloat("SoundVolume", c.sound);
        m.UpdateComponents();
        EXPECT_FLOAT_EQ(m.musicVolume, c.wantMusic);
        EXPECT_FLOAT_EQ(m.soundVolume, c.wantSound);
        EXPECT_FLOAT_EQ(m.MyaudioSource->volume(), c.wantMusic);
        EXPECT_FLOAT_EQ(m.clickSound->volume(), c.wantSound);
        EXPECT_FLOAT_EQ(m.whooshSource->volume(), c.wantSound);
        EXPECT_FLOAT_EQ(m.coinAddSource->volume(), c.wantSound);
    }
}

TEST_F(SoundManagerTest, StoredVolumesAreReadAtCreationAndNotBefore) {
    prefs.setFloat("MusicVolume", 0.5f);
    prefs.setFloat("SoundVolume", 0.2f);
    const SoundManager fresh;
    EXPECT_FLOAT_EQ(fresh.musicVolume, 0.f);
    EXPECT_FLOAT_EQ(fresh.soundVolume, 0.f);
    load(0);
    EXPECT_FLOAT_EQ(manager().musicVolume, 0.5f);
    EXPECT_FLOAT_EQ(playsOf("menu_music")[0].volume, 0.5f);
    // Moving a slider changes nothing until the settings dialog asks for the update.
    prefs.setFloat("MusicVolume", 0.1f);
    engine->frame();
    EXPECT_FLOAT_EQ(manager().MyaudioSource->volume(), 0.5f);
}

TEST_F(SoundManagerTest, EffectsPlayOnTheirSources) {
    load(0);
    SoundManager& m = manager();
    audio().clearMark();
    m.WhooshSound();
    m.WhooshSound();
    m.PlayClickSound();
    m.PlayClickSound();
    m.UnlockSound();
    m.playCoinsIncrementSoundLevelComplete();
    struct Want {
        const char* clip;
        const char* source;
        bool oneShot;
    };
    const Want want[] = {
        {"whoosh", "Whoosh", true}, {"whoosh", "Whoosh", true}, {"click", "Click", false},
        {"click", "Click", false},  {"unlock", "Click", true},  {"coin_add", "CoinAdd", true},
    };
    const std::vector<SoundPlay> plays = audio().playsSinceMark();
    ASSERT_EQ(plays.size(), std::size(want));
    for (std::size_t i = 0; i < plays.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plays[i].clip, want[i].clip);
        EXPECT_EQ(plays[i].sourceName, want[i].source);
        EXPECT_EQ(plays[i].oneShot, want[i].oneShot);
        EXPECT_FLOAT_EQ(plays[i].volume, 0.4f);
    }
    // Two whooshes overlap; the second click restarted the first, and the source's own clip
    // is left as preset by the one-shot unlock.
    seconds(0.3);
    EXPECT_TRUE(m.whooshSource->isPlaying());
    EXPECT_EQ(m.clickSound->clip, "click");
    EXPECT_EQ(m.whooshSource->clip, "");
}

TEST_F(SoundManagerTest, SoundsEnableTheirSourcesExceptTheCoinCount) {
    load(0);
    SoundManager& m = manager();
    for (AudioSource* s :
         {m.clickSound.get(), m.whooshSource.get(), m.coinAddSource.get(), m.MyaudioSource.get()})
        s->setEnabled(false);
    audio().clearMark();
    m.WhooshSound();
    m.UnlockSound();
    m.GPBgSound();
    m.playCoinsIncrementSoundLevelComplete();
    EXPECT_TRUE(m.whooshSource->enabled());
    EXPECT_TRUE(m.clickSound->enabled());
    EXPECT_TRUE(m.MyaudioSource->enabled());
    EXPECT_FALSE(m.coinAddSource->enabled());
    EXPECT_EQ(m.MyaudioSource->clip, "gameplay_music");
    EXPECT_TRUE(audio().playedSinceMark("whoosh"));
    EXPECT_TRUE(audio().playedSinceMark("unlock"));
    EXPECT_TRUE(audio().playedSinceMark("gameplay_music"));
    EXPECT_FALSE(audio().playedSinceMark("coin_add")); // a disabled source refuses it
}

TEST_F(SoundManagerTest, MenuMusicStartsAgainFromTheBeginning) {
    load(0);
    SoundManager& m = manager();
    m.GPBgSound();
    seconds(2.0);
    m.MMBgSound();
    EXPECT_EQ(m.MyaudioSource->clip, "menu_music");
    seconds(2.5); // 4.5 s after the first start, 2.5 s after the restart: still within 3 s
    EXPECT_TRUE(m.MyaudioSource->isPlaying());
    EXPECT_EQ(playsOf("menu_music").size(), 2u);
}

TEST_F(SoundManagerTest, WithNoManagerInstanceIsEmptyAndChangesNothing) {
    load(4);
    EXPECT_FALSE(SoundManager::Instance());
    EXPECT_TRUE(engine->world().survivors().roots().empty());
    // An inactive manager does not count, and is not kept.
    load(3);
    EXPECT_FALSE(SoundManager::Instance());
    EXPECT_TRUE(engine->world().survivors().roots().empty());
    EXPECT_TRUE(audio().plays().empty());
}

TEST_F(SoundManagerTest, AManagerAskedForDuringItsSceneLoadIsFoundAndStays) {
    load(2);
    auto* asker = engine->world().findByPath("/Asker")->getComponent<SoundInstanceProbe>();
    ASSERT_TRUE(asker->seen);
    SoundManager* m = asker->seen.get();
    EXPECT_EQ(m->gameObject().scene(), &engine->world().survivors());
    engine->frame();
    ASSERT_EQ(managers().size(), 1u);
    EXPECT_EQ(managers()[0], m);
    EXPECT_EQ(SoundManager::Instance().get(), m);
    // Its own creation step still ran: volumes read and the music started.
    EXPECT_FLOAT_EQ(m->soundVolume, 0.4f);
    EXPECT_EQ(playsOf("menu_music").size(), 1u);
}

TEST_F(SoundManagerTest, ANewRunForgetsTheRecordedInstance) {
    load(0);
    ASSERT_TRUE(SoundManager::Instance());
    newRun();
    EXPECT_FALSE(SoundManager::_instance());
    load(4);
    EXPECT_FALSE(SoundManager::Instance());
    load(0);
    ASSERT_EQ(managers().size(), 1u);
    EXPECT_EQ(SoundManager::Instance().get(), managers()[0]);
}

TEST_F(SoundManagerTest, AfterTheKeptManagerIsDestroyedTheNextOneTakesOver) {
    load(0);
    engine->world().destroy(manager().gameObject());
    engine->frame();
    EXPECT_FALSE(SoundManager::Instance());
    load(1);
    ASSERT_EQ(managers().size(), 1u);
    EXPECT_EQ(SoundManager::Instance()->gameObject().name(), "MenuSounds");
    EXPECT_EQ(managers()[0]->gameObject().scene(), &engine->world().survivors());
}

} // namespace

// The audio output driven from a real run of the game on OpenAL Soft's null device: what each
// voice is set to follows what the game's sources say, frame by frame.
#include "view/audio/AudioOutput.h"
#include "app/GameApp.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/level/LevelManager.h"
#include "game/mission/HelicopterHealthScript.h"
#include "game/mission/InputControl.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameManager.h"
#include "kits/shooter/Weapon.h"
#include "kits/shooter/WeaponManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace view::audio::test {
namespace {

using engine::audio::AudioSource;

// Before OpenAL reads its settings: no sound card, the mixer still runs.
const bool nullDevice = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

class AudioOutputTest : public ::testing::Test {
  protected:
    AudioOutputTest()
        : app_(std::make_unique<app::GameApp>(
              app::AppSettings{}, engine::Prefs::inMemory(),
              engine::WallClock::fixed(1'700'000'000LL * engine::WallClock::microsPerSecond, 0))),
          output_(std::filesystem::path(PURSUIT_CONTENT) / "sounds") {}

    void SetUp() override {
        ASSERT_TRUE(nullDevice);
        ASSERT_TRUE(output_.ok()) << output_.error();
        ASSERT_TRUE(output_.soundErrors().empty()) << output_.soundErrors().front();
        ASSERT_FALSE(app_->loadScene(1)); // the main menu, its sound manager first of all
        frames(1);
    }

    engine::Engine& run() { return app_->engine(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            run().frame();
            output_.update(run());
        }
    }
    // A source of the level's kind (not the sound manager's) at a place.
    AudioSource& source(const std::string& clip, engine::Vec3 at, bool loop) {
        engine::GameObject& o = run().world().createObject("Emitter");
        o.transform().setPosition(at);
        auto* s = o.addComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->setLoop(loop);
        return *s;
    }
    std::vector<VoiceView> playing(const std::string& clip) const {
        std::vector<VoiceView> out;
        for (const VoiceView& v : output_.voices())
            if (v.clip == clip)
                out.push_back(v);
        return out;
    }

    std::unique_ptr<app::GameApp> app_;
    AudioOutput output_;
};

TEST_F(AudioOutputTest, TheMenuMusicIsPickedUpAndEachStoredVolumeGovernsItsOwnAtOnce) {
    std::vector<VoiceView> music = playing("menu_music");
    ASSERT_EQ(music.size(), 1u) << "started as the first scene woke, before any frame was heard";
    EXPECT_TRUE(music[0].looping);
    EXPECT_FALSE(music[0].spatial);
    EXPECT_FLOAT_EQ(music[0].gain, 1.f);

    AudioSource& siren = source("siren", {10.f, 0.f, 5.f}, true);
    siren.play();
    frames(1);
    std::vector<VoiceView> heard = playing("siren");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0].gain, 0.4f) << "the effects setting, 0.4 when none is stored";
    EXPECT_TRUE(heard[0].spatial);
    EXPECT_FLOAT_EQ(heard[0].position[0], 10.f);
    EXPECT_FLOAT_EQ(heard[0].position[2], -5.f) << "ahead in the game is -z to OpenAL";

    // The sliders store the values and the sound manager applies them to its own sources; the
    // output scales every other source by them, from the next frame.
    run().prefs().setFloat("SoundVolume", 0.8f);
    run().prefs().setFloat("MusicVolume", 0.f);
    game::SoundManager::Instance()->UpdateComponents();
    siren.setVolume(0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(playing("siren")[0].gain, 0.4f) << "its volume 0.5 times the setting 0.8";
    EXPECT_FLOAT_EQ(playing("menu_music")[0].gain, 0.f);
    siren.mute = true;
    frames(1);
    EXPECT_FLOAT_EQ(playing("siren")[0].gain, 0.f);
}

TEST_F(AudioOutputTest, PausesHoldVoicesAndStopsDisablesAndDestroysEndThem) {
    AudioSource& a = source("car_engine", {}, true);
    AudioSource& b = source("siren", {}, true);
    a.play();
    b.play();
    frames(1);
    ASSERT_EQ(playing("car_engine").size(), 1u);

    a.pause();
    frames(1);
    EXPECT_TRUE(playing("car_engine")[0].held);
    EXPECT_FALSE(playing("siren")[0].held);
    a.unPause();
    engine::audio::AudioListener::setPaused(true);
    frames(1);
    EXPECT_TRUE(playing("car_engine")[0].held && playing("siren")[0].held)
        << "the listener's pause holds every source";
    engine::audio::AudioListener::setPaused(false);
    output_.setSilenced(true); // a hidden page: held at once, before any frame
    EXPECT_TRUE(playing("car_engine")[0].held && playing("menu_music")[0].held);
    output_.setSilenced(false);
    frames(1);
    EXPECT_FALSE(playing("car_engine")[0].held || playing("menu_music")[0].held);

    a.stop();
    frames(1);
    EXPECT_TRUE(playing("car_engine").empty());
    b.setEnabled(false);
    frames(1);
    EXPECT_TRUE(playing("siren").empty());
    b.setEnabled(true);
    b.play();
    frames(1);
    ASSERT_EQ(playing("siren").size(), 1u);
    run().world().destroy(b.gameObject());
    frames(1);
    EXPECT_TRUE(playing("siren").empty());
}

TEST_F(AudioOutputTest, PlayRestartsTheClipWhileOneShotsLayerAndAFullPoolGivesUpItsOldest) {
    AudioSource& s = source("countdown", {}, true);
    s.play();
    s.play();
    s.playOneShot("whoosh");
    s.playOneShot("whoosh");
    frames(1);
    EXPECT_EQ(playing("countdown").size(), 1u) << "a second Play starts the clip over";
    EXPECT_EQ(playing("whoosh").size(), 2u);

    for (int i = 0; i < 40; ++i)
        s.playOneShot("click");
    s.playOneShot("no_such_clip");
    frames(1);
    EXPECT_EQ(output_.voiceCount(), AudioOutput::kMaxVoices);
    EXPECT_EQ(playing("countdown").size(), 1u) << "loops are never taken";
    EXPECT_EQ(playing("menu_music").size(), 1u);
    EXPECT_TRUE(playing("whoosh").empty()) << "the oldest one-shots went first";
    bool warned = false;
    for (const engine::LogLine& line : run().log().lines())
        warned =
            warned || line.text.find("no sound for the clip \"no_such_clip\"") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(AudioOutputTest, ARestartedRunKeepsNoVoiceOfTheRunBefore) {
    ASSERT_GT(output_.voiceCount(), 0u);
    app_->restart();
    output_.update(run());
    EXPECT_EQ(output_.voiceCount(), 0u);
    ASSERT_FALSE(app_->loadScene(1));
    output_.update(run());
    EXPECT_EQ(playing("menu_music").size(), 1u);
}

TEST_F(AudioOutputTest, TheKitsShotsReloadsEmptyClicksAndStepsAreHeard) {
    game::GameManager::currentChapter() = 3; // free play, on foot
    game::GameManager::Instance().CurrentLevel = 1;
    ASSERT_FALSE(app_->loadScene(6));
    frames(2);
    game::LevelManager::Instance()->OK_DIALOG_PRESSED();
    frames(2);
    auto* rack = run().world().findFirst<kits::shooter::WeaponManager>();
    ASSERT_NE(rack, nullptr);
    kits::shooter::Weapon* gun = rack->current();
    ASSERT_NE(gun, nullptr);
    const std::string shot =
        "shot_" + std::string(1, static_cast<char>(std::tolower(gun->gameObject().name()[0]))) +
        gun->gameObject().name().substr(1);
    rack->FireCurrent();
    frames(1);
    EXPECT_EQ(output_.starts(shot), 1u) << shot;
    gun->Reload();
    frames(1);
    EXPECT_EQ(output_.starts("reload"), 1u);
    gun->ammoInMagazine = 0;
    frames(1);
    // Counted as started: the click is a few milliseconds long, over before a loaded machine
    // gets to look at what is playing.
    const std::size_t clicks = output_.starts("empty_click");
    EXPECT_EQ(clicks, 0u) << "an empty magazine alone clicks nothing";
    // The trigger pressed on it, as the frame's input left it: a click, once per press.
    auto* input = rack->gameObject().getComponentInParent<game::InputControl>();
    ASSERT_NE(input, nullptr);
    for (int i = 0; i < 3; ++i) {
        run().frame();
        input->firePress = true;
        output_.update(run());
    }
    EXPECT_EQ(output_.starts("empty_click"), clicks + 1) << "one click for the press";

    // Two and a half metres walked: a step, heard as the player's own.
    engine::GameObject& player = rack->gameObject();
    engine::GameObject* body = &player;
    while (body->parent())
        body = body->parent();
    const std::size_t before = playing("footstep").size();
    for (int i = 0; i < 5; ++i) {
        body->transform().translate({0.5f, 0.f, 0.f});
        frames(1);
    }
    ASSERT_EQ(playing("footstep").size(), before + 1);
    EXPECT_FALSE(playing("footstep").back().spatial);
}

TEST_F(AudioOutputTest, AHelicopterIsHeardFlyingFromWhereItIsAndThenExploding) {
    game::GameManager::currentChapter() = 1; // level 7: a wave with a helicopter
    game::GameManager::Instance().CurrentLevel = 7;
    ASSERT_FALSE(app_->loadScene(6));
    frames(2);
    game::LevelManager::Instance()->OK_DIALOG_PRESSED();
    frames(2);
    std::vector<VoiceView> rotor = playing("helicopter_rotor");
    ASSERT_EQ(rotor.size(), 1u);
    EXPECT_TRUE(rotor[0].spatial && rotor[0].looping);
    auto* heli = run().world().findFirst<game::HelicopterHealthScript>();
    ASSERT_NE(heli, nullptr);
    const engine::Vec3 at = heli->gameObject().transform().position();
    EXPECT_FLOAT_EQ(rotor[0].position[0], at.x);
    EXPECT_FLOAT_EQ(rotor[0].position[2], -at.z);
    heli->ApplyDamadge(10'000.f);
    frames(1);
    EXPECT_TRUE(playing("helicopter_rotor").empty()) << "its rotor stops as it falls";
    ASSERT_EQ(playing("explosion").size(), 1u);
    EXPECT_TRUE(playing("explosion")[0].spatial);
}

// Rendered later (the page's first screen does not wait for its sounds): nothing at first, a
// clip the game plays before its turn at once, and every other one by the steps between
// frames, each once.
TEST(AudioOutputLater, AClipAskedForEarlyIsRenderedThenAndTheRestByTheSteps) {
    ASSERT_TRUE(nullDevice);
    AudioOutput later(std::filesystem::path(PURSUIT_CONTENT) / "sounds", Synthesis::Later);
    ASSERT_TRUE(later.ok()) << later.error();
    EXPECT_EQ(later.clipCount(), 0u);
    EXPECT_EQ(later.synthesisMilliseconds(), 0.0);

    auto app = std::make_unique<app::GameApp>(app::AppSettings{}, engine::Prefs::inMemory(),
                                              engine::WallClock::fixed(0, 0));
    ASSERT_FALSE(app->loadScene(1)); // the menu music starts as the scene wakes
    app->engine().frame();
    later.update(app->engine());
    EXPECT_EQ(later.clipCount(), 1u) << "the menu music, asked for before its turn";
    ASSERT_EQ(later.voiceCount(), 1u);
    EXPECT_EQ(later.voices()[0].clip, "menu_music");

    const AudioOutput atOnce(std::filesystem::path(PURSUIT_CONTENT) / "sounds");
    for (bool more = true; more;) {
        const std::size_t before = later.clipCount();
        more = later.renderPending(0.0);
        EXPECT_EQ(later.clipCount(), before + 1) << "one clip a step with no time to spare";
    }
    EXPECT_FALSE(later.renderPending(0.0));
    EXPECT_EQ(later.clipCount(), atOnce.clipCount());
}

} // namespace
} // namespace view::audio::test

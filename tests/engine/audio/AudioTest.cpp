// Audio sources, the listener's pause and the record of plays.
#include "engine/audio/AudioClipTable.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "tests/engine/support/EngineFixture.h"

#include <span>

namespace engine::test {
namespace {

using audio::AudioClip;
using audio::AudioClipTable;
using audio::AudioListener;
using audio::AudioSource;
using audio::AudioSystem;

// Plays clips through simulated frames and checks what counts as playing, for how long, and what
// the system records or hands to an output. A test attaches a source to a spawned object, starts
// it, advances the clock with seconds() and then asks the source or reads the system's list of
// plays. Timed checks fall a little before and a little after the expected end, so that rounding
// to whole frames can't decide them. Sources wake with playOnAwake on, so tests that count or time
// plays by hand clear it first.
class AudioTest : public EngineFixture {
  protected:
    AudioTest() {
        audio::registerTypes(registry);
        sounds = &engine->addSystem(std::make_unique<AudioSystem>(*engine));
        // Known lengths the timings below rest on: music lasts 60 frames and whoosh 30.
        sounds->setClipLength("music", 1.f);
        sounds->setClipLength("whoosh", 0.5f);
    }

    // The clip is set after the source is attached, and playOnAwake keeps its default, so a caller
    // that wants silence until play() clears it straight away.
    AudioSource& source(std::string name, std::string clip = "") {
        auto& s = attach<AudioSource>(spawn(std::move(name)));
        s.clip = std::move(clip);
        return s;
    }
    // 60 frames a second: n frames are n / 60 s of real time.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Calls an operation by its registered name. The name has to exist on the component's type,
    // because the lookup is used at once. The span only views args, which live until the call
    // returns.
    meta::CallResult call(Component& c, std::string_view op, std::vector<meta::Value> args = {}) {
        return c.type()->op(op)->call(&c, std::span<const meta::Value>(args));
    }

    // Owned by the engine; the constructor keeps this pointer to reach the system's own methods.
    AudioSystem* sounds = nullptr;
};

TEST_F(AudioTest, PlayStartsTheClipOverFromTheBeginning) {
    AudioSource& s = source("Music", "music");
    s.playOnAwake = false;
    s.play();
    seconds(0.5);
    s.play(); // without the restart the clip would end 0.5 s from here
    // The restart at 0.5 s moves the end to 1.5 s, and the checks fall at 1.25 s and 1.6 s. The
    // first play, though cut short, stays in the record.
    seconds(0.75);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.35);
    EXPECT_FALSE(s.isPlaying());
    ASSERT_EQ(sounds->plays().size(), 2u);
    EXPECT_EQ(sounds->plays()[1].clip, "music");
    EXPECT_FALSE(sounds->plays()[1].oneShot);
}

TEST_F(AudioTest, IsPlayingLastsTheClipLengthOnRealTime) {
    struct Case {
        const char* clip;
        float timeScale;
        double stillPlayingAt, endedAt;
    };
    // "unknown" has no entry in the table, so it lasts the default second.
    for (const Case& c : {Case{"whoosh", 1.f, 0.45, 0.55}, Case{"music", 1.f, 0.95, 1.05},
                          Case{"unknown", 1.f, 0.95, 1.05}, Case{"whoosh", 0.00001f, 0.45, 0.55}}) {
        SCOPED_TRACE(std::string(c.clip) + " at time scale " + std::to_string(c.timeScale));
        // At a scale of 0.00001 game time almost stands still, yet whoosh still has to end after
        // 0.5 s: lengths run on real time.
        time().timeScale = c.timeScale;
        AudioSource& s = source("Source", c.clip);
        s.playOnAwake = false;
        s.play();
        seconds(c.stillPlayingAt);
        EXPECT_TRUE(s.isPlaying());
        seconds(c.endedAt - c.stillPlayingAt);
        EXPECT_FALSE(s.isPlaying());
        // Each case spawns its own object called Source; destroying it and running a frame keeps
        // the cases apart.
        s.gameObject().destroy();
        frames(1);
    }
    EXPECT_EQ(AudioSystem::kDefaultClipLength, 1.f);
}

TEST_F(AudioTest, ALoopedClipPlaysOnAndClearingLoopLetsThePassFinish) {
    AudioSource& s = source("Music", "music");
    s.playOnAwake = false;
    s.setLoop(true);
    s.play();
    // Ten whole passes of the 1 s clip and a quarter of the next.
    seconds(10.25);
    EXPECT_TRUE(s.isPlaying());
    s.setLoop(false); // 0.25 s into a pass: 0.75 s are left
    seconds(0.7);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
    s.setLoop(true); // an ended clip does not come back
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapWithoutTouchingTheClip) {
    AudioSource& s = source("Whoosh", "music");
    s.playOnAwake = false;
    s.setVolume(0.8f);
    s.play();
    s.playOneShot("whoosh", 0.5f);
    // Six frames are 0.1 s, well inside whoosh's 0.5 s, so the two one-shots overlap and the
    // second gets a later time in the record.
    frames(6);
    s.playOneShot("whoosh", 1.f);
    EXPECT_EQ(s.clip, "music");
    ASSERT_EQ(sounds->plays().size(), 3u);
    EXPECT_TRUE(sounds->plays()[1].oneShot);
    // The recorded volume is the source's times the one-shot's scale: 0.8 x 0.5 = 0.4, then 0.8 x
    // 1 = 0.8.
    EXPECT_FLOAT_EQ(sounds->plays()[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(sounds->plays()[2].volume, 0.8f);
    EXPECT_GT(sounds->plays()[2].realTime, sounds->plays()[1].realTime);
    EXPECT_TRUE(logged("sound: play whoosh on /Whoosh (one-shot)"));
    // Stop ends the clip and every one-shot with it.
    s.stop();
    // Only 0.1 s has passed, so the clip and both one-shots would still be sounding without the
    // stop.
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, AOneShotAloneKeepsTheSourcePlayingForItsLength) {
    // The source has no clip, so only the one-shot can make isPlaying() true.
    AudioSource& s = source("Coins");
    s.playOneShot("whoosh", 1.f);
    seconds(0.45);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, VolumeIsClampedAndMutedPlaysAreStillRecorded) {
    AudioSource& s = source("Music", "music");
    // Volume is kept within 0 to 1: -1 becomes 0, 2 becomes 1, and 0.4 passes unchanged.
    for (auto [given, kept] : {std::pair{-1.f, 0.f}, {0.4f, 0.4f}, {2.f, 1.f}}) {
        s.setVolume(given);
        EXPECT_FLOAT_EQ(s.volume(), kept) << given;
    }
    s.mute = true;
    s.play();
    // playOnAwake is left on here, so the check reads the latest record instead of counting them.
    ASSERT_FALSE(sounds->plays().empty());
    EXPECT_TRUE(sounds->plays().back().muted);
    EXPECT_TRUE(s.isPlaying()); // a muted source plays on, silently
    EXPECT_TRUE(logged("sound: play music on /Music (muted)"));
}

TEST_F(AudioTest, ADisabledSourceRefusesToPlayAndDisablingStopsIt) {
    AudioSource& s = source("Click", "music");
    s.playOnAwake = false;
    s.play();
    s.setEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    // The play above matches "Click" by its object's name; without clearing the mark it would hide
    // whether the next two calls were refused.
    sounds->clearMark();
    s.play();
    s.playOneShot("whoosh", 1.f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FALSE(sounds->playedSinceMark("Click"));
    EXPECT_TRUE(logged("sound: cannot play a disabled audio source /Click"));
    // A source with no clip plays nothing.
    s.setEnabled(true);
    s.clip.clear();
    s.play();
    EXPECT_FALSE(sounds->playedSinceMark("Click"));
}

TEST_F(AudioTest, PlayOnAwakeStartsTheClipWheneverTheObjectIsActivated) {
    GameObject& countdown = spawn("CountDown");
    // Switched off before the source is attached, so that clip and loop are in place by the time
    // it wakes.
    countdown.setActive(false);
    auto& s = attach<AudioSource>(countdown);
    s.clip = "music";
    s.setLoop(true);
    EXPECT_FALSE(sounds->playedSinceMark("music"));
    countdown.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    countdown.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    // Forgets the first activation's play, so that the last check can be met only by the second
    // one.
    sounds->clearMark();
    countdown.setActive(true);
    EXPECT_TRUE(sounds->playedSinceMark("CountDown"));
}

TEST_F(AudioTest, APausedListenerHoldsEverySource) {
    AudioSource& s = source("Music", "music");
    s.playOnAwake = false;
    s.play();
    seconds(0.5);
    AudioListener::setPaused(true);
    // Longer than the whole clip: if the pause didn't hold it, the clip would be over. Half a
    // second is left for afterwards.
    seconds(3);
    EXPECT_TRUE(AudioListener::paused());
    // A paused listener leaves isPlaying() true, whereas pause() on the source itself turns it
    // false.
    EXPECT_TRUE(s.isPlaying());
    AudioListener::setPaused(false);
    seconds(0.45);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PauseAndUnPauseResumeWhereTheSourceStopped) {
    AudioSource& s = source("Music", "music");
    s.playOnAwake = false;
    s.play();
    seconds(0.5);
    s.pause();
    EXPECT_FALSE(s.isPlaying());
    seconds(2);
    s.unPause();
    // The two paused seconds don't count: the clip stands at 0.95 s here and passes its 1 s end
    // with the next step.
    seconds(0.45);
    EXPECT_TRUE(s.isPlaying());
    seconds(0.1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayedSinceMarkMatchesClipObjectNameOrPathUntilCleared) {
    GameObject& manager = spawn("SoundManager");
    auto& whoosh = attach<AudioSource>(spawn("Whoosh", &manager));
    whoosh.playOneShot("whoosh", 1.f);
    // The clip's name, the object's name and the object's full path, in that order. The parent's
    // name alone, tried below, doesn't match.
    for (const char* name : {"whoosh", "Whoosh", "/SoundManager/Whoosh"})
        EXPECT_TRUE(sounds->playedSinceMark(name)) << name;
    EXPECT_FALSE(sounds->playedSinceMark("SoundManager"));
    EXPECT_FALSE(sounds->playedSinceMark("music"));
    sounds->clearMark();
    EXPECT_FALSE(sounds->playedSinceMark("whoosh"));
    EXPECT_TRUE(sounds->playsSinceMark().empty());
    whoosh.playOneShot("whoosh", 1.f);
    EXPECT_TRUE(sounds->playedSinceMark("whoosh"));
    ASSERT_EQ(sounds->playsSinceMark().size(), 1u);
    EXPECT_EQ(sounds->playsSinceMark()[0].sourcePath, "/SoundManager/Whoosh");
    // Clearing the mark only changes what the since-mark calls look at; the full record keeps both
    // plays.
    EXPECT_EQ(sounds->plays().size(), 2u);
}

TEST_F(AudioTest, AClipTableInTheSceneSetsLengthsWhenItWakes) {
    GameObject& holder = spawn("Clips");
    // Kept inactive while the table is filled, since its lengths reach the system only when the
    // holder wakes.
    holder.setActive(false);
    auto& table = attach<AudioClipTable>(holder);
    table.clips = {AudioClip{"jingle", 3.f}, AudioClip{"tick", 0.1f}};
    EXPECT_FALSE(sounds->knowsClip("jingle"));
    holder.setActive(true);
    EXPECT_FLOAT_EQ(sounds->clipLength("jingle"), 3.f);
    EXPECT_FLOAT_EQ(sounds->clipLength("tick"), 0.1f);
}

TEST_F(AudioTest, ScenesAndScenariosReachTheMembersByTheirNames) {
    AudioSource& s = source("Fx", "music");
    s.playOnAwake = false;
    const meta::TypeInfo* type = registry.find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* name :
         {"enabled", "clip", "volume", "mute", "loop", "playOnAwake", "isPlaying"})
        EXPECT_NE(type->field(name), nullptr) << name;
    std::string error;
    // A write by field name is clamped just as setVolume() clamps: 3.0 is accepted and kept as 1.
    ASSERT_TRUE(
        meta::writeMember(*type, static_cast<Component*>(&s), *type->field("volume"), 3.0, error));
    EXPECT_FLOAT_EQ(s.volume(), 1.f);
    ASSERT_TRUE(call(s, "PlayOneShot", {"whoosh", 0.5}).ok);
    ASSERT_TRUE(call(s, "Play").ok);
    meta::Value playing;
    ASSERT_TRUE(meta::readMember(*type, static_cast<Component*>(&s), *type->field("isPlaying"),
                                 playing, error));
    EXPECT_TRUE(valuesEqual(playing, true));
    EXPECT_TRUE(call(s, "Stop").ok);
    EXPECT_FALSE(s.isPlaying());

    const meta::FieldInfo* pause = registry.find("AudioListener")->field("pause");
    ASSERT_NE(pause, nullptr);
    // The listener's pause belongs to no single object, so it is set and read with a null one.
    ASSERT_TRUE(pause->set(nullptr, true, error));
    EXPECT_TRUE(sounds->listenerPaused());
    EXPECT_TRUE(valuesEqual(pause->get(nullptr), true));
}

TEST_F(AudioTest, AnOutputIsFedStartsOnlyWhileItListensAndSeesEveryStop) {
    AudioSource& s = source("Horn", "music");
    s.playOnAwake = false;
    s.play();
    // The play is in the record all the same; only the queue of starts for an output stays empty.
    EXPECT_TRUE(sounds->takeStarts().empty()) << "nothing is kept for a run nobody hears";

    sounds->setFeeding(true);
    s.play();
    s.playOneShot("whoosh", 0.5f);
    std::vector<audio::SoundStart> starts = sounds->takeStarts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].source.get(), &s);
    EXPECT_EQ(starts[0].clip, "music");
    EXPECT_FALSE(starts[0].oneShot);
    EXPECT_EQ(starts[1].clip, "whoosh");
    EXPECT_TRUE(starts[1].oneShot);
    EXPECT_FLOAT_EQ(starts[1].volumeScale, 0.5f);
    EXPECT_TRUE(sounds->takeStarts().empty()) << "each start is taken once";

    // A stop, and a disable (which stops), move the count an output compares with.
    const std::uint32_t before = s.stopCount();
    s.stop();
    EXPECT_EQ(s.stopCount(), before + 1);
    // The source is already stopped, so a disable moves the count even when nothing is sounding.
    s.setEnabled(false);
    EXPECT_EQ(s.stopCount(), before + 2);
    s.setEnabled(true);

    // The clip sounds (a one-shot aside) until it ends, and holds while paused.
    s.play();
    s.playOneShot("whoosh");
    EXPECT_TRUE(s.clipSounding());
    s.pause();
    seconds(2.0);
    // Unlike isPlaying(), clipSounding() stays true through a pause, so an output can tell a held
    // clip from an ended one.
    EXPECT_TRUE(s.clipSounding());
    s.unPause();
    seconds(1.1);
    EXPECT_FALSE(s.clipSounding());

    // Pitch is kept within 0.1 to 4, so 9 comes back as 4 and 0 as 0.1.
    s.setPitch(9.f);
    EXPECT_FLOAT_EQ(s.pitch(), 4.f);
    s.setPitch(0.f);
    EXPECT_FLOAT_EQ(s.pitch(), 0.1f);
    // The two starts made since the last take are still waiting; turning feeding off drops them,
    // and the play after it adds none.
    sounds->setFeeding(false);
    s.play();
    EXPECT_TRUE(sounds->takeStarts().empty());
}

} // namespace
} // namespace engine::test

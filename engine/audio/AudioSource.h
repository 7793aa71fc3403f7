#pragma once
// A sound emitter on a scene object. `clip` names a clip of the run's clip table
// (AudioSystem); Play starts it from the beginning, PlayOneShot layers a clip over whatever
// plays without touching `clip`. Every play is recorded by the AudioSystem.
//
// A source plays only while it is enabled on an active object (a play on a disabled source
// is refused with a warning, as the device does); disabling it stops every sound on it, and
// enabling it again with playOnAwake set starts `clip` again.
//
// isPlaying is true while the started clip has time left on the audio clock (real time,
// still while the listener is paused), always while it loops, and while a one-shot sounds.
//
// A front end that plays the sounds out loud learns of each start from the AudioSystem and
// then follows the source: stopCount() moves on at every stop (a disable stops too), and
// pitch, volume, mute, loop and pause are read as they stand each frame.

#include "engine/EngineFwd.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

class AudioSource : public Component {
  public:
    static void describe(meta::TypeBuilder<AudioSource>& t);

    std::string clip;
    bool mute = false;
    bool playOnAwake = true;

    float volume() const { return volume_; }
    void setVolume(float volume); // clamped into 0..1
    bool loop() const { return loop_; }
    // Clearing it while a clip loops lets the current pass finish.
    void setLoop(bool loop);
    float pitch() const { return pitch_; }
    void setPitch(float pitch); // clamped into 0.1..4
    std::uint32_t stopCount() const { return stopCount_; }

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Whether the clip started by Play still sounds (or holds, paused); one-shots aside.
    bool clipSounding() const;

    void play();
    void playOneShot(const std::string& clip, float volumeScale = 1.f);
    // Ends the clip and every one-shot.
    void stop();
    void pause();
    void unPause();

    void onEnable() override;
    void onDisable() override;

  private:
    double now() const;
    bool mainPlaying(double now) const;
    bool oneShotPlaying(double now) const;
    // Forgets sounds that have ended, so a later loop change cannot revive them.
    void settle();
    bool refuse(const std::string& clipName) const;
    void note(const std::string& clipName, float scale, bool oneShot) const;

    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    std::uint32_t stopCount_ = 0;
    bool started_ = false; // the clip was started and not stopped since
    bool paused_ = false;
    double startedAt_ = 0.0; // audio clock at the start of the current pass
    double pausedAt_ = 0.0;
    float length_ = 0.f; // of the clip that was started
    std::vector<double> oneShotEnds_;
};

} // namespace engine::audio

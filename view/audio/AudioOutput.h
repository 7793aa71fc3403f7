#pragma once
// The game's sound out loud, through OpenAL (OpenAL Soft on the desktop, Web Audio behind
// emscripten's OpenAL on the page). It only reads the run: after each frame, update() takes
// the sounds the engine's AudioSystem started, then follows each source it plays: a stop
// (or a disabled source, a destroyed object) ends the voice, the source's pause and the
// listener's pause hold it, and its volume, mute, pitch, loop flag and place are applied
// as they stand. The listener sits on the active AudioListener (the main camera).
//
// Volumes: the sound manager already sets its own sources from the stored "MusicVolume"
// and "SoundVolume"; every other source is scaled here by the stored volume of its sound's
// group, so the two sliders govern all that is heard, at once.
//
// Clips are rendered from content/sounds/*.json once, at construction, or (Synthesis::Later,
// the page's choice: its first screen should not wait for sounds that no one can hear before
// the first tap) a few at a time by renderPending() between frames, any clip asked for before
// its turn rendered at once. A clip with no sound is skipped with one log line (`pursuit
// check` reports it as an error).
//
// PURSUIT_AUDIO_TRACE=FILE writes a line per voice started, stopped, paused and resumed,
// timed by the device's clock in seconds (what a test of a recording lines up with).

#include "engine/EngineFwd.h"
#include "engine/audio/synth/SoundBank.h"
#include "engine/scene/Ref.h"
#include "view/audio/WorldCues.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace view::audio {

class AudioDevice;
using ALuintLike = unsigned int; // OpenAL's ALuint, without its header
struct Voice;

// What a voice plays now, as the device has it (for tests and the benchmark).
struct VoiceView {
    std::string clip;
    std::string source; // the path of the source's object
    float gain = 0.f, pitch = 1.f;
    float position[3] = {0.f, 0.f,
                         0.f}; // OpenAL's axes (z behind); the listener's when not spatial
    bool spatial = false, looping = false, held = false, oneShot = false;
};

enum class Synthesis { AtOnce, Later };

class AudioOutput {
  public:
    static constexpr std::size_t kMaxVoices = 32;

    // Opens the default device and renders every sound of `soundsDir`, now or later.
    explicit AudioOutput(const std::filesystem::path& soundsDir,
                         Synthesis synthesis = Synthesis::AtOnce);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False when no device opened (the game then plays silent); error() says why.
    bool ok() const;
    const std::string& error() const { return error_; }
    // Problems in the sound files, one a line.
    const std::vector<std::string>& soundErrors() const { return soundErrors_; }
    double synthesisMilliseconds() const { return synthesisMs_; }
    std::size_t clipCount() const;
    // Synthesis::Later: renders clips not yet rendered, one at least, until `budgetMs` is
    // spent; false once none is left.
    bool renderPending(double budgetMs);

    // After every engine frame.
    void update(engine::Engine& run);
    // A hidden page or a minimised window: every voice held, and let go again.
    void setSilenced(bool silenced);
    std::size_t voiceCount() const { return voices_.size(); }
    std::vector<VoiceView> voices() const;
    // How many voices `clip` has started since the output opened: a short clip may be over
    // before anyone looks at voices().
    std::size_t starts(const std::string& clip) const {
        const auto it = starts_.find(clip);
        return it == starts_.end() ? 0 : it->second;
    }
    // The device's clock, seconds since it opened.
    double deviceSeconds() const;

  private:
    void catchUp(engine::Engine& run, engine::audio::AudioSystem& audio);
    void startVoices(engine::Engine& run);
    void startCue(engine::Engine& run, const Cue& cue);
    ALuintLike takeSource();
    bool knows(engine::Engine& run, const std::string& clip);
    void renderClip(const engine::audio::synth::SoundInfo& sound);
    void followVoices(engine::Engine& run);
    void followVoice(Voice& voice);
    void followCue(Voice& voice);
    void hold(Voice& voice, bool held);
    float gainOf(const Voice& voice, const engine::audio::AudioSource& from) const;
    void placeListener(engine::Engine& run);
    void stopAll();
    void release(std::size_t index, const char* why);
    void trace(const std::string& what, const Voice& voice);
    void started(const Voice& voice);

    std::unique_ptr<AudioDevice> device_;
    WorldCues cues_;
    bool worldStill_ = false; // the game slowed to a stop (paused, a result shown)
    engine::audio::synth::SoundBank bank_;
    std::string error_;
    std::vector<std::string> soundErrors_;
    double synthesisMs_ = 0.0;
    std::size_t nextToRender_ = 0; // the bank's sounds before it are rendered
    std::set<std::string> rendered_;
    std::vector<std::unique_ptr<Voice>> voices_;
    const engine::Engine* run_ = nullptr;
    const void* audioSystem_ = nullptr;
    engine::Ref<engine::audio::AudioListener> listener_;
    std::uint64_t listenerSearch_ = 0; // frame of the last search for a listener
    bool silenced_ = false;
    float musicVolume_ = 1.f, soundVolume_ = 1.f; // the stored settings, read each frame
    std::set<std::string> unknownClips_;          // reported once each
    std::map<std::string, std::size_t> starts_;   // voices started, by clip
    std::ofstream trace_;
};

} // namespace view::audio

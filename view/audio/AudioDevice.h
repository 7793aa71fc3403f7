#pragma once
// The OpenAL side of the audio output: the device and context, one buffer per rendered clip
// and a fixed pool of sources. Nothing outside view/audio names OpenAL.

#include "engine/EngineFwd.h"
#include "engine/audio/synth/Synth.h"
#include "engine/scene/Ref.h"
#include "kits/KitsFwd.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::audio {
namespace synth {
struct SoundInfo;
}
} // namespace engine::audio

namespace view::audio {

class AudioDevice {
  public:
    explicit AudioDevice(std::size_t sources);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }

    void addClip(const std::string& name, const engine::audio::synth::Pcm& pcm);
    ALuint buffer(const std::string& name) const;
    std::size_t clipCount() const { return buffers_.size(); }

    // A free source, or 0 when all are playing.
    ALuint takeSource();
    void giveBack(ALuint source);
    // Seconds of sound the device has played since it opened.
    double clockSeconds() const;

  private:
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string error_;
    std::unordered_map<std::string, ALuint> buffers_;
    std::vector<ALuint> sources_;
    std::vector<ALuint> free_;
    using ClockQuery = void (*)(ALCdevice*, ALCenum, ALCsizei, std::int64_t*);
    ClockQuery clock_ = nullptr;
    std::int64_t openedAt_ = 0; // steady-clock nanoseconds, when the device has no clock
};

// One sound being played for one source of the game.
struct Voice {
    engine::Ref<engine::audio::AudioSource> from;
    const engine::audio::synth::SoundInfo* info = nullptr;
    std::string clip;
    ALuint source = 0;
    bool oneShot = false;
    std::uint32_t stopCount = 0; // the source's at the start: a later stop ends the voice
    float scale = 1.f;           // a one-shot's own volume scale
    bool governed = false;       // a sound manager's source: its volume is already the setting
    engine::Ref<kits::vehicles::VehicleController> vehicle; // the pitch follows its speed
    bool held = false;
    // A sound of the world's own (view/audio/WorldCues): no source; at a place, or on an object.
    bool cue = false;
    engine::Ref<engine::GameObject> follows;
    bool following = false;
    float at[3] = {0.f, 0.f, 0.f};
};

} // namespace view::audio

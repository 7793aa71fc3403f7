/*
 * Opens the default OpenAL device, makes its context current and owns the clip buffers and the
 * source pool. Failures leave a message in error_ instead of throwing. A source leaves the pool
 * through takeSource and has to come back through giveBack to be used again.
 */
#include "view/audio/AudioDevice.h"

#include <chrono>

#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

namespace view::audio {

namespace {

std::int64_t steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

AudioDevice::AudioDevice(std::size_t sources) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        error_ = "no audio device";
        return;
    }
    context_ = alcCreateContext(device_, nullptr);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error_ = "no audio context on the device";
        if (context_)
            alcDestroyContext(context_);
        context_ = nullptr;
        return;
    }
    openedAt_ = steadyNanos();
#ifdef ALC_SOFT_device_clock
    // Without the extension clock_ stays null and clockSeconds falls back to the steady clock.
    if (alcIsExtensionPresent(device_, "ALC_SOFT_device_clock"))
        clock_ = reinterpret_cast<ClockQuery>(alcGetProcAddress(device_, "alcGetInteger64vSOFT"));
#endif
    // Heard from where they are: full up to 4 m, half at 8 m, a tenth at 40 m.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    sources_.resize(sources);
    alGenSources(static_cast<ALsizei>(sources), sources_.data());
    if (alGetError() != AL_NO_ERROR) {
        // Emptied so the destructor doesn't delete names that were never generated. The context
        // stays, so ok() is still true and takeSource returns 0.
        sources_.clear();
        error_ = "no audio sources";
        return;
    }
    for (ALuint s : sources_) {
        // Gain is 4 / distance with these values, so 4 / 8 = 0.5 at 8 m; past 250 m it falls no
        // further.
        alSourcef(s, AL_REFERENCE_DISTANCE, 4.f);
        alSourcef(s, AL_MAX_DISTANCE, 250.f);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.f);
    }
    // Reversed because takeSource pops from the back: the first source generated is handed out
    // first.
    free_.assign(sources_.rbegin(), sources_.rend());
}

AudioDevice::~AudioDevice() {
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source, and both need the context alive.
    if (!sources_.empty()) {
        for (ALuint s : sources_)
            alSourceStop(s);
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    }
    for (auto& [name, buffer] : buffers_)
        alDeleteBuffers(1, &buffer);
    if (context_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
}

void AudioDevice::addClip(const std::string& name, const engine::audio::synth::Pcm& pcm) {
    if (!ok() || pcm.samples.empty())
        return;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)),
                 engine::audio::synth::kSampleRate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return;
    }
    buffers_[name] = buffer;
}

ALuint AudioDevice::buffer(const std::string& name) const {
    const auto it = buffers_.find(name);
    // 0 is never a generated buffer's name, so it can mean that the clip is absent.
    return it == buffers_.end() ? 0 : it->second;
}

ALuint AudioDevice::takeSource() {
    if (free_.empty())
        return 0;
    const ALuint s = free_.back();
    free_.pop_back();
    return s;
}

void AudioDevice::giveBack(ALuint source) {
    alSourceStop(source);
    // A buffer's hold ends here.
    alSourcei(source, AL_BUFFER, 0);
    // The next voice on it may be a one-shot, which never sets the flag itself.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    free_.push_back(source);
}

double AudioDevice::clockSeconds() const {
    if (clock_ && device_) {
        std::int64_t nanos = 0;
#ifdef ALC_SOFT_device_clock
        clock_(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanos);
#endif
        return static_cast<double>(nanos) * 1e-9;
    }
    return static_cast<double>(steadyNanos() - openedAt_) * 1e-9;
}

} // namespace view::audio

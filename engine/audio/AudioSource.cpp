/*
 * Tracks what a source is playing by times alone: the clip by its start and length, one-shots by
 * their end times, both on the clock that now() reads. Whether something sounds is worked out on
 * demand by comparing those times with the clock, so nothing needs a per-frame update. A pause
 * freezes the moment used for comparison, and unPause moves the stored times forward by the time
 * held. Starts pass through refuse() first and note() last, which logs them and reports them to
 * the AudioSystem.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/loop/Engine.h"
#include "engine/meta/Registry.h"
#include "engine/meta/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void AudioSource::describe(meta::TypeBuilder<AudioSource>& t) {
    t.computed<bool>(
         "enabled", [](AudioSource& s) { return s.enabled(); },
         [](AudioSource& s, bool v) { s.setEnabled(v); })
        .help("the component's own switch; off, it falls silent and plays nothing")
        .field("clip", &AudioSource::clip)
        .help("the sound it plays, by name")
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .help("loudness, 0 (silent) to 1; the settings' volumes are written here")
        .field("mute", &AudioSource::mute)
        .help("silenced, though it keeps playing (pausing mutes the vehicles this way)")
        .property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .help("the clip starts over at its end (music, engines)")
        .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .help("playback speed and pitch, 1 as recorded")
        .field("playOnAwake", &AudioSource::playOnAwake)
        .help("the clip starts when the object wakes")
        .property("isPlaying", &AudioSource::isPlaying)
        .help("the clip is playing (a one-shot counts)")
        .op("Play", &AudioSource::play)
        .help("plays the clip from its start")
        .op("PlayOneShot", &AudioSource::playOneShot)
        .help("plays the clip given once over whatever plays, at the share of the volume given")
        .op("Stop", &AudioSource::stop)
        .help("stops the clip and its one-shots")
        .op("Pause", &AudioSource::pause)
        .help("holds the clip where it is")
        .op("UnPause", &AudioSource::unPause)
        .help("goes on from where the clip was held");
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.1f, 4.f);
}

void AudioSource::setLoop(bool loop) {
    // Must come first: a clip that already ran out is forgotten here, so turning loop on cannot
    // start it again.
    settle();
    if (loop_ && !loop && started_ && length_ > 0.f) {
        // Re-base the start so that what is left of this pass still plays.
        const double at = paused_ ? pausedAt_ : now();
        // With a length of 2, a start at 10 and the clock at 15, the remainder is 1, so the start
        // becomes 14 and the clip ends at 16, where the pass would have ended anyway.
        startedAt_ = at - std::fmod(at - startedAt_, static_cast<double>(length_));
    }
    loop_ = loop;
}

double AudioSource::now() const {
    if (const AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>())
        return audio->now();
    // A scene built with no engine running (a content check) has no clock yet.
    Engine* engine = engine::runOrNull();
    return engine ? engine->time().realtime : 0.0;
}

bool AudioSource::mainPlaying(double at) const {
    // A looping clip has no end, so its length matters only once loop is cleared.
    return started_ && (loop_ || at - startedAt_ < static_cast<double>(length_));
}

bool AudioSource::oneShotPlaying(double at) const {
    return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(),
                       [at](double end) { return end > at; });
}

bool AudioSource::isPlaying() const {
    // A held source reports false here although clipSounding() can still be true for it; use that
    // one to tell held from ended.
    if (paused_)
        return false;
    const double at = now();
    return mainPlaying(at) || oneShotPlaying(at);
}

bool AudioSource::clipSounding() const {
    return mainPlaying(paused_ ? pausedAt_ : now());
}

void AudioSource::settle() {
    // While paused, time is judged at the moment of the pause, so a held sound is not taken for
    // one that ran out.
    const double at = paused_ ? pausedAt_ : now();
    if (!mainPlaying(at))
        started_ = false;
    // An end equal to the present time counts as over, in step with the strict comparison in
    // oneShotPlaying().
    std::erase_if(oneShotEnds_, [at](double end) { return end <= at; });
}

// True means the caller must give up. The disabled state is tested before the name, so a disabled
// source with no clip gets the warning and not the debug line.
bool AudioSource::refuse(const std::string& clipName) const {
    Log& log = engine::runLog();
    if (!isActiveAndEnabled()) {
        log.warning("sound: cannot play a disabled audio source " + gameObject().path());
        return true;
    }
    if (clipName.empty()) {
        log.debug("sound: no clip to play on " + gameObject().path());
        return true;
    }
    return false;
}

void AudioSource::note(const std::string& clipName, float scale, bool oneShot) const {
    std::string line = "sound: play " + clipName + " on " + gameObject().path();
    if (oneShot)
        line += " (one-shot)";
    if (mute)
        line += " (muted)";
    engine::runLog().debug(line);
    if (AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>()) {
        SoundPlay p;
        p.clip = clipName;
        p.sourcePath = gameObject().path();
        p.sourceName = gameObject().name();
        // The record holds the final volume, while the SoundStart below carries only the scale,
        // because an output reads the source's own volume as it changes.
        p.volume = volume_ * scale;
        p.muted = mute;
        p.oneShot = oneShot;
        audio->record(std::move(p));
        // The cast is needed because this method is const and the Ref is to a non-const source,
        // which is not changed here.
        audio->feed(
            SoundStart{Ref<AudioSource>(const_cast<AudioSource*>(this)), clipName, scale, oneShot});
    }
}

void AudioSource::play() {
    if (refuse(clip))
        return;
    if (paused_)
        unPause(); // one-shots carry on; the clip starts over below
    const AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>();
    // The length is fixed at the start, so changing `clip` or the clip table later does not alter
    // when this sound ends.
    length_ = audio ? audio->clipLength(clip) : AudioSystem::kDefaultClipLength;
    startedAt_ = now();
    started_ = true;
    note(clip, 1.f, false);
}

void AudioSource::playOneShot(const std::string& oneShotClip, float volumeScale) {
    if (refuse(oneShotClip))
        return;
    // A one-shot on a paused source also sets the held clip and earlier one-shots going again,
    // since the pause covers the whole source.
    if (paused_)
        unPause();
    // Clears out ended one-shots before adding another, so the list does not grow with each play.
    settle();
    const AudioSystem* audio = engine::runSystem<engine::audio::AudioSystem>();
    const float length = audio ? audio->clipLength(oneShotClip) : AudioSystem::kDefaultClipLength;
    oneShotEnds_.push_back(now() + static_cast<double>(length));
    // Only negative scales are cut off; a scale above 1 passes through.
    note(oneShotClip, std::max(volumeScale, 0.f), true);
}

void AudioSource::stop() {
    // Counted even when nothing was playing, so a follower must treat a change as "stop now", not
    // as proof that something sounded.
    ++stopCount_;
    started_ = false;
    paused_ = false;
    oneShotEnds_.clear();
}

void AudioSource::pause() {
    if (paused_)
        return;
    // Drops what has run out, so the test below leaves a source with nothing left to hold
    // unpaused.
    settle();
    if (!started_ && oneShotEnds_.empty())
        return;
    pausedAt_ = now();
    paused_ = true;
}

void AudioSource::unPause() {
    if (!paused_)
        return;
    // Paused at 12 and resumed at 20, the shift is 8: a clip started at 10 now counts from 18,
    // still 2 seconds in, and a one-shot due to end at 13 ends at 21.
    const double shift = now() - pausedAt_;
    startedAt_ += shift;
    for (double& end : oneShotEnds_)
        end += shift;
    paused_ = false;
}

void AudioSource::onEnable() {
    // The empty check keeps a source without a clip from logging a refusal each time it is
    // enabled.
    if (playOnAwake && !clip.empty())
        play();
}

void AudioSource::onDisable() {
    stop();
}

} // namespace engine::audio

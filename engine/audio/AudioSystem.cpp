/*
 * Holds the run's clip lengths, audio clock, play history and queue of starts for an output. The
 * clock is computed from real time minus the time spent in listener pauses. The history and the
 * queue are both capped at kMaxPlays, and the mark is an index into the history that has to move
 * whenever old plays are dropped.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/loop/Engine.h"

#include <algorithm>

namespace engine::audio {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::setClipLength(std::string clip, float seconds) {
    lengths_[std::move(clip)] = std::max(seconds, 0.f);
}

float AudioSystem::clipLength(std::string_view clip) const {
    auto it = lengths_.find(clip);
    // An unknown clip is not added to the table, so knowsClip() stays false for it.
    return it == lengths_.end() ? kDefaultClipLength : it->second;
}

bool AudioSystem::knowsClip(std::string_view clip) const {
    return lengths_.find(clip) != lengths_.end();
}

double AudioSystem::now() const {
    const double real = engine_.time().realtime;
    // At real time 100, with 5 seconds of earlier pauses and a pause begun at 90, this gives 100 -
    // 5 - 10 = 85, the same value as when the pause began.
    return real - pausedTotal_ - (paused_ ? real - pausedAt_ : 0.0);
}

void AudioSystem::setListenerPaused(bool paused) {
    // Without this, a repeated pause would move pausedAt_ on and let the clock jump, and a
    // repeated resume would subtract the same pause twice.
    if (paused == paused_)
        return;
    const double real = engine_.time().realtime;
    if (paused)
        pausedAt_ = real;
    else
        pausedTotal_ += real - pausedAt_;
    paused_ = paused;
}

void AudioSystem::record(SoundPlay play) {
    play.gameTime = engine_.time().time;
    play.realTime = engine_.time().realtime;
    plays_.push_back(std::move(play));
    if (plays_.size() > kMaxPlays) {
        const std::size_t drop = plays_.size() - kMaxPlays;
        plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(drop));
        // The mark follows its play down: mark 3 with one play dropped becomes 2. If the marked
        // play itself is gone, the mark goes to the front.
        mark_ = mark_ > drop ? mark_ - drop : 0;
    }
}

void AudioSystem::setFeeding(bool on) {
    feeding_ = on;
    // Starts left over from before are discarded, so an output that is switched on again does not
    // play old sounds.
    if (!on)
        starts_.clear();
}

void AudioSystem::feed(SoundStart start) {
    // An output that stopped taking them would let them pile up: keep the newest.
    if (!feeding_)
        return;
    if (starts_.size() >= kMaxPlays)
        starts_.erase(starts_.begin());
    starts_.push_back(std::move(start));
}

std::vector<SoundStart> AudioSystem::takeStarts() {
    std::vector<SoundStart> out;
    // The swap leaves the queue empty, so a start is handed out once.
    out.swap(starts_);
    return out;
}

std::vector<SoundPlay> AudioSystem::playsSinceMark() const {
    return {plays_.begin() + static_cast<std::ptrdiff_t>(mark_), plays_.end()};
}

bool AudioSystem::playedSinceMark(std::string_view clipOrSource) const {
    return std::any_of(plays_.begin() + static_cast<std::ptrdiff_t>(mark_), plays_.end(),
                       [&](const SoundPlay& p) {
                           return p.clip == clipOrSource || p.sourceName == clipOrSource ||
                                  p.sourcePath == clipOrSource;
                       });
}

} // namespace engine::audio

#pragma once
// The run's audio bookkeeping. There is no sound device: a play is a record (what, where,
// when) that tests and scenarios assert on, plus a debug line in the log.
//
// Clips are named by text in scene files; their lengths come from a small table that scene
// data (AudioClipTable) or code fills. A clip the table does not know lasts
// kDefaultClipLength seconds.
//
// Sound plays on the audio clock: real time (the time scale does not slow sound), held still
// while the listener is paused, so clips neither advance nor run out during a listener pause.

#include "engine/EngineFwd.h"
#include "engine/loop/EngineSystem.h"
#include "engine/scene/Ref.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio {

// One Play or PlayOneShot that reached a live source.
struct SoundPlay {
    std::string clip;
    std::string sourcePath; // hierarchy path of the source's object
    std::string sourceName; // the object's name
    double gameTime = 0.0;
    double realTime = 0.0;
    float volume = 1.f; // the source's volume, times the one-shot's scale
    bool muted = false;
    bool oneShot = false;
};

// A start for a front end that plays sounds out loud: the source (followed from then on),
// the clip, and a one-shot's own volume scale.
struct SoundStart {
    Ref<AudioSource> source;
    std::string clip;
    float volumeScale = 1.f;
    bool oneShot = false;
};

class AudioSystem : public EngineSystem {
  public:
    static constexpr float kDefaultClipLength = 1.f;
    // Oldest plays are dropped past this many, so an endless console session stays small.
    static constexpr std::size_t kMaxPlays = 10'000;

    explicit AudioSystem(Engine& engine);

    // --- clip table ---------------------------------------------------------------------
    void setClipLength(std::string clip, float seconds);
    float clipLength(std::string_view clip) const;
    bool knowsClip(std::string_view clip) const;

    // --- audio clock and listener -------------------------------------------------------
    double now() const;
    bool listenerPaused() const { return paused_; }
    void setListenerPaused(bool paused);

    // --- records ------------------------------------------------------------------------
    void record(SoundPlay play);
    const std::vector<SoundPlay>& plays() const { return plays_; }
    std::vector<SoundPlay> playsSinceMark() const;
    // A play since the mark whose clip, source object name or source path is `clipOrSource`.
    bool playedSinceMark(std::string_view clipOrSource) const;
    // Plays before this call no longer count for the *SinceMark queries.
    void clearMark() { mark_ = plays_.size(); }

    // --- starts for an audio output --------------------------------------------------------
    // Collected only while feeding is on (a headless run keeps none); taken once a frame.
    void setFeeding(bool on);
    bool feeding() const { return feeding_; }
    void feed(SoundStart start);
    std::vector<SoundStart> takeStarts();

  private:
    Engine& engine_;
    std::map<std::string, float, std::less<>> lengths_;
    std::vector<SoundPlay> plays_;
    std::size_t mark_ = 0;
    std::vector<SoundStart> starts_;
    bool feeding_ = false;
    bool paused_ = false;
    double pausedAt_ = 0.0;    // real time the current listener pause began
    double pausedTotal_ = 0.0; // real time spent in earlier listener pauses
};

} // namespace engine::audio

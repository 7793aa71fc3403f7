#pragma once
// The game's sounds as data: content/sounds/*.json, each file an object of sounds by clip
// name. A sound is one tone (its parameters at the top), several ("layers"), or a pattern
// of notes ("tracks" at a "bpm"); besides the tones it says how it is played: "loop",
// "volume", "group" ("music" or "effects": which stored volume applies), "spatial" (heard
// from where its source is) and "pitchBySpeed" ([slowest, fastest]: the pitch follows the
// speed of the vehicle it sits on).
//
// A file is read whole: an unknown parameter, a wrong type or a bad note is an error naming
// the file and the sound, and that sound is left out.

#include "engine/audio/synth/Synth.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::audio::synth {

struct SoundInfo {
    std::string name;
    std::string file;
    Sound sound;
    bool music = false;
    bool spatial = false;
    bool followsSpeed = false;
    float slowPitch = 1.f, fastPitch = 1.f;
};

class SoundBank {
  public:
    // Every *.json of `dir`, in name order; problems go to `errors`.
    static SoundBank load(const std::filesystem::path& dir, std::vector<std::string>& errors);

    // One file's text; problems go to `errors`, each beginning with `file`.
    void parse(const std::string& text, const std::string& file, std::vector<std::string>& errors);

    const SoundInfo* find(std::string_view name) const;
    const std::vector<SoundInfo>& sounds() const { return sounds_; }

  private:
    std::vector<SoundInfo> sounds_;
};

} // namespace engine::audio::synth

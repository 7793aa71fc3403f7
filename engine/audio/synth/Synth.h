#pragma once
// A small sound synthesiser in the spirit of sfxr: a sound is a few voices ("tones"), each a
// dozen parameters (wave, pitch and its glide, vibrato, noise, envelope, filters), or a
// pattern of notes played by such voices (music, jingles). Sounds are rendered once, to
// mono PCM, before play; nothing here touches an audio device, so tests and benchmarks link
// it alone.
//
// Rendering is deterministic: the noise comes from each tone's own seeded generator, so a
// sound renders to the same samples on every run and machine.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::audio::synth {

inline constexpr int kSampleRate = 22050;

enum class Wave { Square, Saw, Triangle, Sine, Noise };

// Attack to full level, decay to `sustain`, held for `hold`, then release to silence.
// Durations in seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.6f;
    float hold = 0.1f;
    float release = 0.1f;

    float length() const { return attack + decay + hold + release; }
    float at(float t) const; // the level at t seconds after the start
};

struct Tone {
    Wave wave = Wave::Square;
    float freq = 440.f;       // Hz at the start
    float freqEnd = 0.f;      // Hz at the end of the envelope (an exponential glide); 0: none
    float duty = 0.5f;        // of the square wave
    float vibratoDepth = 0.f; // semitones
    float vibratoRate = 0.f;  // Hz
    float noise = 0.f;        // white noise mixed into the wave, 0..1
    float lowpass = 0.f;      // cut-off Hz at the start; 0: none
    float lowpassEnd = 0.f;   // cut-off Hz at the end; 0: as at the start
    float highpass = 0.f;     // cut-off Hz; 0: none
    float gain = 0.5f;
    float delay = 0.f; // seconds into the sound before this tone starts
    std::uint32_t seed = 1;
    Envelope envelope;
};

// Adds the tone into `out` (at kSampleRate), starting `at` samples in; samples past the end
// wrap to the start when `wrap` is set (the tail of a looped pattern's last note sounds over
// its first beat), else they are dropped. `freqScale` transposes it.
void mixTone(const Tone& tone, std::span<float> out, std::int64_t at, float freqScale = 1.f,
             bool wrap = false);

// A pattern: tracks of one step per word ("C4", "F#3", "x" for the instrument's own pitch,
// "." a rest, "-" holds the note before), all at the same tempo.
struct Track {
    Tone instrument;
    std::vector<std::string> steps;
};

struct Pattern {
    float bpm = 120.f;
    int stepsPerBeat = 4;
    std::vector<Track> tracks;

    float stepSeconds() const { return 60.f / bpm / static_cast<float>(stepsPerBeat); }
    std::size_t stepCount() const; // of the longest track
};

// The frequency of a note name such as "A4" (440 Hz), "C#3" or "Bb2"; 0 when it is none.
float noteFrequency(const std::string& name);

struct Sound {
    std::vector<Tone> layers;
    Pattern pattern;    // used when it has tracks
    float length = 0.f; // seconds; 0: as long as its tones (or its pattern)
    bool loop = false;
    float gain = 1.f;
};

// Mono PCM, 16 bits at kSampleRate.
struct Pcm {
    std::vector<std::int16_t> samples;
    bool loop = false;
    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

// A looped sound is rendered so that its last sample leads into its first: a pattern's tails
// wrap round, other loops are cross-faded over their last few milliseconds.
Pcm render(const Sound& sound);

} // namespace engine::audio::synth

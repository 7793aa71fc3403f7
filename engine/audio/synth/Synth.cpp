/*
 * Turns sound descriptions into 16-bit mono samples. The render function settles the length, mixes
 * into a float buffer, joins the ends of a loop, then applies the gain, clamps and converts.
 * Pattern notes and plain layers both go through mixTone, which adds to what the buffer already
 * holds, so voices may overlap in whatever order they are mixed. Oscillator, filter and noise
 * state is local to each mixTone call, so one tone never disturbs another.
 */
#include "engine/audio/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::audio::synth {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr float kLoopFade = 0.02f; // seconds over which a loop's end fades into its start
constexpr int kFilterBlock = 32;   // samples between updates of a sweeping filter

// xorshift32: small, fast and the same everywhere.
class Noise {
  public:
    // A xorshift state of zero would stay zero forever, so seed 0 is swapped for a fixed non-zero
    // one.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, hence a
        // result in [-1, 1).
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.f;
    }

  private:
    std::uint32_t state_;
};

// Step of a one-pole filter towards its input per sample: 1000 Hz gives about 0.25, and higher
// cut-offs approach 1.
float onePoleCoefficient(float cutoff) {
    return 1.f - std::exp(-kTwoPi * cutoff / static_cast<float>(kSampleRate));
}

float oscillator(Wave wave, float phase, float duty, float held) {
    switch (wave) {
    case Wave::Square:
        return phase < duty ? 1.f : -1.f;
    case Wave::Saw:
        return 2.f * phase - 1.f;
    case Wave::Triangle:
        return phase < 0.5f ? 4.f * phase - 1.f : 3.f - 4.f * phase;
    case Wave::Sine:
        return std::sin(kTwoPi * phase);
    case Wave::Noise:
        return held;
    }
    return 0.f;
}

std::int64_t toSamples(float seconds) {
    return static_cast<std::int64_t>(std::lround(std::max(seconds, 0.f) * kSampleRate));
}

} // namespace

// Each stage takes its duration off t before the next is tested. The strict comparisons skip a
// stage of zero length, so its division by zero is never reached.
float Envelope::at(float t) const {
    if (t < 0.f)
        return 0.f;
    if (t < attack)
        return t / attack;
    t -= attack;
    if (t < decay)
        return 1.f - (1.f - sustain) * (t / decay);
    t -= decay;
    if (t < hold)
        return sustain;
    t -= hold;
    if (t < release)
        return sustain * (1.f - t / release);
    return 0.f;
}

void mixTone(const Tone& tone, std::span<float> out, std::int64_t at, float freqScale, bool wrap) {
    const std::int64_t size = static_cast<std::int64_t>(out.size());
    const std::int64_t count = toSamples(tone.envelope.length());
    if (size == 0 || count == 0)
        return;
    const float rate = static_cast<float>(kSampleRate);
    const float f0 = std::max(tone.freq * freqScale, 1.f);
    // Both ends are kept at 1 Hz or more, so the ratio behind the glide stays finite and positive.
    const float f1 = tone.freqEnd > 0.f ? std::max(tone.freqEnd * freqScale, 1.f) : f0;
    // The glide multiplies the frequency by the same ratio every sample.
    const double glide = std::pow(static_cast<double>(f1 / f0), 1.0 / static_cast<double>(count));
    const float lp0 = tone.lowpass, lp1 = tone.lowpassEnd > 0.f ? tone.lowpassEnd : tone.lowpass;
    const float hpA = tone.highpass > 0.f ? onePoleCoefficient(tone.highpass) : 0.f;
    Noise noise(tone.seed);
    double freq = f0;
    float phase = 0.f, held = noise.next(), lowA = 1.f;
    float low1 = 0.f, low2 = 0.f, highLow = 0.f;
    int noiseStep = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t j = at + i;
        if (j >= size && !wrap)
            break;
        const float t = static_cast<float>(i) / rate;
        float f = static_cast<float>(freq);
        if (tone.vibratoDepth != 0.f)
            f *= std::exp2(tone.vibratoDepth / 12.f * std::sin(kTwoPi * tone.vibratoRate * t));
        phase += f / rate;
        if (phase >= 1.f)
            phase -= std::floor(phase);
        // Noise as a wave is a random level held for a sixteenth of the period: pitched hiss.
        const int step = static_cast<int>(phase * 16.f);
        // Phase runs over 0..1, so step is 0 to 15. The draw happens for every wave and shares its
        // generator with the noise mix below, so moving it changes the samples of existing sounds.
        if (step != noiseStep) {
            noiseStep = step;
            held = noise.next();
        }
        float s = oscillator(tone.wave, phase, tone.duty, held);
        if (tone.noise > 0.f)
            s = s * (1.f - tone.noise) + noise.next() * tone.noise;
        if (lp0 > 0.f) {
            // The exponential is costly, so it is refreshed once per block; i = 0 always
            // qualifies, which sets lowA before its first use.
            if (i % kFilterBlock == 0)
                lowA = onePoleCoefficient(lp0 + (lp1 - lp0) * static_cast<float>(i) /
                                                    static_cast<float>(count));
            low1 += lowA * (s - low1);
            low2 += lowA * (low1 - low2); // two poles: a softer top than one
            s = low2;
        }
        if (hpA > 0.f) {
            // The high-pass is the signal minus its own low-passed copy.
            highLow += hpA * (s - highLow);
            s -= highLow;
        }
        out[static_cast<std::size_t>(((j % size) + size) % size)] +=
            s * tone.envelope.at(t) * tone.gain;
        // Only the glide accumulates here; vibrato bends the per-sample copy f, so it never drifts
        // the base pitch.
        freq *= glide;
    }
}

std::size_t Pattern::stepCount() const {
    std::size_t n = 0;
    for (const Track& t : tracks)
        n = std::max(n, t.steps.size());
    return n;
}

float noteFrequency(const std::string& name) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
        return 0.f;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#' || name[i] == 'b')
        semitone += name[i++] == '#' ? 1 : -1;
    // Exactly one octave digit must remain. For "C#" the length test fails first, so nothing past
    // the end is read.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
        return 0.f;
    // C4 gives 12 * 5 + 0 = 60 and A4 gives 69, the 440 Hz reference.
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    return 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
}

namespace {

float toneSeconds(const Tone& t) {
    return t.delay + t.envelope.length();
}

// Each note sounds for its steps (and the holds after it) and then releases.
void mixPattern(const Pattern& p, std::span<float> out, bool loop) {
    const float step = p.stepSeconds();
    for (const Track& track : p.tracks) {
        for (std::size_t i = 0; i < track.steps.size(); ++i) {
            const std::string& word = track.steps[i];
            if (word == "." || word == "-")
                continue;
            std::size_t holds = 0;
            while (i + holds + 1 < track.steps.size() && track.steps[i + holds + 1] == "-")
                ++holds;
            Tone note = track.instrument;
            const float f = word == "x" ? note.freq : noteFrequency(word);
            if (f <= 0.f)
                continue;
            const float sounding = step * static_cast<float>(holds + 1);
            const Envelope& e = note.envelope;
            // Stretches the hold so that release starts when the steps run out: with 0.125 s steps
            // and the default envelope, "C4 - -" sounds 0.375 s, so hold becomes 0.32. The
            // instrument's own hold is the minimum, so a short note may ring into the next step.
            note.envelope.hold = std::max(e.hold, sounding - e.attack - e.decay);
            mixTone(note, out, toSamples(step * static_cast<float>(i) + note.delay), f / note.freq,
                    loop);
        }
    }
}

// The end of a loop fades into its start: the tail rendered past the loop's length is laid
// over its first samples, so the sample after the last one is the one the tone would have
// played next.
void crossFade(std::vector<float>& buffer, std::size_t length) {
    // The buffer must be at least `length` long or the subtraction wraps round. A quarter of the
    // loop caps the fade: 1000 samples fade over 250, not the full 441.
    const std::size_t fade = std::min(buffer.size() - length, length / 4);
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        buffer[i] = buffer[i] * w + buffer[length + i] * (1.f - w);
    }
    buffer.resize(length);
}

} // namespace

Pcm render(const Sound& sound) {
    const bool pattern = !sound.pattern.tracks.empty();
    float seconds = sound.length;
    // An explicit length wins, then the pattern's steps, then the layer that ends last.
    if (seconds <= 0.f && pattern)
        seconds = sound.pattern.stepSeconds() * static_cast<float>(sound.pattern.stepCount());
    if (seconds <= 0.f)
        for (const Tone& t : sound.layers)
            seconds = std::max(seconds, toneSeconds(t));
    const std::size_t length = static_cast<std::size_t>(toSamples(seconds));
    // A looped pattern wraps its tails instead, so it needs no extra samples to fade from.
    const bool fade = sound.loop && !pattern;
    std::vector<float> mix(length + (fade ? static_cast<std::size_t>(toSamples(kLoopFade)) : 0));
    if (pattern)
        mixPattern(sound.pattern, mix, sound.loop);
    for (const Tone& t : sound.layers)
        mixTone(t, mix, toSamples(t.delay), 1.f, sound.loop && pattern);
    if (fade && length > 0)
        crossFade(mix, length);
    // Drops the fade's extra samples when a zero length skipped the cross-fade.
    mix.resize(length);
    Pcm pcm;
    pcm.loop = sound.loop;
    pcm.samples.resize(length);
    // Voices may sum beyond full scale in the float mix; clipping happens only here, after the
    // gain.
    for (std::size_t i = 0; i < length; ++i)
        pcm.samples[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(mix[i] * sound.gain, -1.f, 1.f) * 32767.f));
    return pcm;
}

} // namespace engine::audio::synth

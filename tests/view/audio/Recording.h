#pragma once
// A recording of the audio output (OpenAL Soft's wave writer: RIFF WAVE, 16-bit integer or
// 32-bit float, any channel count), read to mono, and the measures the sound tests take of
// it: loudness over a span, onsets of a band, the period of a tone.

#include <filesystem>
#include <string>
#include <vector>

namespace view::audio::test {

struct Recording {
    int rate = 0;
    std::vector<float> left, right; // mono recordings read into both
    std::string error;              // empty when read

    double seconds() const { return rate ? static_cast<double>(left.size()) / rate : 0.0; }
    // The mean of the channels.
    std::vector<float> mono() const;
};

Recording readWav(const std::filesystem::path& file);

// A signal at a sample rate, for the measures below.
struct Signal {
    int rate = 0;
    std::vector<float> samples;
};

Signal monoOf(const Recording& r);
Signal highPassed(const Signal& s, float cutoffHz);
Signal lowPassed(const Signal& s, float cutoffHz);
// The root mean square over [from, to) seconds.
double rms(const Signal& s, double from, double to);
// Where the loudness (in 5 ms frames) rises through `level` after having been below half of
// it, in seconds.
std::vector<double> onsets(const Signal& s, double from, double to, double level);
// The strongest period between minHz and maxHz over [from, to), by autocorrelation, in Hz;
// 0 when nothing repeats (normalised correlation under 0.5).
double pitchHz(const Signal& s, double from, double to, double minHz, double maxHz);

} // namespace view::audio::test

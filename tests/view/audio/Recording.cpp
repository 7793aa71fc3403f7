/*
 * Decodes a WAVE file into left and right samples, mixes them to one signal, and measures spans of
 * that signal. A failed read is reported through the error text with no samples, not by an
 * exception. The measures take times in seconds and turn them into sample positions through one
 * clamping helper, so a span outside the recording counts as empty. Filtering returns a new signal
 * at the same rate, which can then be passed to the loudness, onset or pitch measure.
 */
#include "tests/view/audio/Recording.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>

namespace view::audio::test {

namespace {

// Copies the bytes out because a field may sit at an address not aligned for T, where reading
// through a cast pointer would be undefined.
template <class T> T readLe(const unsigned char* p) {
    T v{};
    std::memcpy(&v, p, sizeof v); // the machines we test on are little-endian, as WAVE is
    return v;
}

// Smoothing coefficient of a one-pole filter, between 0 and 1: 700 Hz at 48000 samples a second
// gives 1 - exp(-0.0916), about 0.088.
float onePole(float cutoff, int rate) {
    return 1.f - std::exp(-2.f * std::numbers::pi_v<float> * cutoff / static_cast<float>(rate));
}

// Clamps at both ends: a negative time becomes sample 0, before the cast to an unsigned type, and
// a time past the end becomes the sample count.
std::size_t at(const Signal& s, double t) {
    return std::min(s.samples.size(), static_cast<std::size_t>(std::max(t, 0.0) * s.rate));
}

} // namespace

// Relies on left and right having equal length, which readWav keeps by pushing to both for each
// frame.
std::vector<float> Recording::mono() const {
    std::vector<float> m(left.size());
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = 0.5f * (left[i] + right[i]);
    return m;
}

// Walks the chunks in file order and returns at the first data chunk, so the format chunk has to
// come before it. A file that cannot be opened yields no bytes and gets the "not a WAVE file"
// error.
Recording readWav(const std::filesystem::path& file) {
    Recording r;
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        r.error = file.string() + ": not a WAVE file";
        return r;
    }
    int channels = 0, bits = 0, format = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t size = readLe<std::uint32_t>(&bytes[pos + 4]);
        const unsigned char* body = &bytes[pos + 8];
        if (std::memcmp(&bytes[pos], "fmt ", 4) == 0 && size >= 16) {
            format = readLe<std::uint16_t>(body);
            channels = readLe<std::uint16_t>(body + 2);
            r.rate = static_cast<int>(readLe<std::uint32_t>(body + 4));
            bits = readLe<std::uint16_t>(body + 14);
            if (format == 0xFFFE && size >= 26) // extensible: the sub-format says
                format = readLe<std::uint16_t>(body + 24);
        } else if (std::memcmp(&bytes[pos], "data", 4) == 0) {
            // A writer killed before it closed leaves the size unset: read to the end.
            std::size_t end = pos + 8 + size;
            if (size == 0 || end > bytes.size())
                end = bytes.size();
            const int width = bits / 8;
            // Channels is still 0 if no format chunk has been seen, so data arriving first ends
            // here too.
            if (channels < 1 || (format != 1 && format != 3) || (width != 2 && width != 4)) {
                r.error = file.string() + ": a sample format this reader does not know";
                return r;
            }
            // Steps by whole frames; a partial frame at the end is dropped. Channels past the
            // second are skipped.
            for (std::size_t p = pos + 8; p + channels * width <= end; p += channels * width) {
                float ch[2] = {0.f, 0.f};
                for (int c = 0; c < channels && c < 2; ++c) {
                    const unsigned char* s = &bytes[p + c * width];
                    // Dividing by 32768 puts integers on the float scale: -32768 becomes -1 and
                    // 16384 becomes 0.5.
                    ch[c] = format == 3 ? readLe<float>(s)
                                        : static_cast<float>(readLe<std::int16_t>(s)) / 32768.f;
                }
                r.left.push_back(ch[0]);
                r.right.push_back(channels > 1 ? ch[1] : ch[0]);
            }
            return r;
        }
        // Chunks are padded to an even length: a body of 5 bytes advances 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    r.error = file.string() + ": no data";
    return r;
}

Signal monoOf(const Recording& r) {
    return {r.rate, r.mono()};
}

// Two one-pole stages in series, for a steeper slope than one. Both start from zero, so the output
// needs a moment to settle.
Signal lowPassed(const Signal& s, float cutoffHz) {
    Signal out{s.rate, std::vector<float>(s.samples.size())};
    const float a = onePole(cutoffHz, s.rate);
    float y1 = 0.f, y2 = 0.f;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        y1 += a * (s.samples[i] - y1);
        y2 += a * (y1 - y2);
        out.samples[i] = y2;
    }
    return out;
}

// What the low pass removes is what remains here, so a constant offset fades to zero.
Signal highPassed(const Signal& s, float cutoffHz) {
    Signal low = lowPassed(s, cutoffHz);
    for (std::size_t i = 0; i < s.samples.size(); ++i)
        low.samples[i] = s.samples[i] - low.samples[i];
    return low;
}

double rms(const Signal& s, double from, double to) {
    const std::size_t a = at(s, from), b = at(s, to);
    if (b <= a)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = a; i < b; ++i)
        sum += static_cast<double>(s.samples[i]) * s.samples[i];
    return std::sqrt(sum / static_cast<double>(b - a));
}

// The two thresholds stop a sound wavering around the level from counting twice. With level 0.01,
// frames of 0.02, 0.004, 0.007 and 0.012 give one onset, at the fourth. A span that opens loud
// reports nothing until it has first dropped below half the level.
std::vector<double> onsets(const Signal& s, double from, double to, double level) {
    std::vector<double> found;
    const double frame = 0.005;
    bool quiet = false;
    for (double t = from; t + frame <= to; t += frame) {
        const double loud = rms(s, t, t + frame);
        if (loud < level / 2)
            quiet = true;
        else if (loud >= level && quiet) {
            found.push_back(t);
            quiet = false;
        }
    }
    return found;
}

double pitchHz(const Signal& s, double from, double to, double minHz, double maxHz) {
    const std::size_t a = at(s, from), b = at(s, to);
    const auto shortest = static_cast<std::size_t>(s.rate / maxHz);
    const auto longest = static_cast<std::size_t>(s.rate / minHz);
    // The span must exceed two of the longest periods, so that i + lag stays below b and more than
    // one such period is compared. At 48000 samples a second and 30 Hz that is over 3200 samples.
    if (b <= a + 2 * longest)
        return 0.0;
    const std::size_t n = b - a - longest;
    std::vector<double> correlation(longest + 1, 0.0);
    double best = 0.0;
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (std::size_t i = a; i < a + n; ++i) {
            const double x = s.samples[i], y = s.samples[i + lag];
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
        // Dividing by both energies makes the score independent of loudness; a silent stretch
        // scores 0 instead of dividing by zero.
        correlation[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
        best = std::max(best, correlation[lag]);
    }
    if (best < 0.5)
        return 0.0;
    // The shortest lag that repeats about as well as the best: twice the period repeats too.
    for (std::size_t lag = shortest + 1; lag < longest; ++lag)
        if (correlation[lag] >= 0.9 * best && correlation[lag] >= correlation[lag - 1] &&
            correlation[lag] >= correlation[lag + 1])
            return static_cast<double>(s.rate) / static_cast<double>(lag);
    return 0.0;
}

} // namespace view::audio::test

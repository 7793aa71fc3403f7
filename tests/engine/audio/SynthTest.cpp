// The synthesiser: what it renders is measured, not trusted: envelopes by their peaks, pitch
// by zero crossings, loops by the step across their seam; and the game's own sound files.
#include "engine/audio/synth/Synth.h"
#include "engine/audio/synth/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine::audio::synth {
namespace {

// Builds small sounds in code, renders them to PCM and measures the samples against numbers worked
// out from the sound's own parameters. The sound makers feed render(), and the measuring helpers
// take windows in seconds and turn them into sample indexes through this rate. The later tests
// feed sounds read from JSON by a SoundBank into the same helpers, then check the messages the
// bank gives for bad text. Tolerances follow from the measurement: one sample of length, or one
// zero crossing in the window.
constexpr float kRate = static_cast<float>(kSampleRate);

// The envelope has no attack, decay or release and holds level 1, so the tone runs at full gain
// for exactly the given seconds. Tests that need a shape replace the envelope afterwards.
Tone sine(float freq, float seconds) {
    Tone t;
    t.wave = Wave::Sine;
    t.freq = freq;
    t.gain = 1.f;
    t.envelope = {0.f, 0.f, 1.f, seconds, 0.f};
    return t;
}

Sound single(const Tone& t) {
    Sound s;
    s.layers.push_back(t);
    return s;
}

// Scales a sample so that 32767 reads as 1. The index is not checked: it must be below the sample
// count.
float sample(const Pcm& p, std::size_t i) {
    return static_cast<float>(p.samples[i]) / 32767.f;
}

// The largest magnitude over [from, to) seconds.
float peak(const Pcm& p, float from, float to) {
    float m = 0.f;
    const auto a = static_cast<std::size_t>(from * kRate);
    // The end is clamped to the buffer, so a window may run past it. A window wholly beyond the
    // end scans nothing and gives 0, the same as silence.
    const auto b = std::min(p.samples.size(), static_cast<std::size_t>(to * kRate));
    for (std::size_t i = a; i < b; ++i)
        m = std::max(m, std::abs(sample(p, i)));
    return m;
}

// The frequency over [from, to) seconds, from the count of rising zero crossings.
float crossingsHz(const Pcm& p, float from, float to) {
    const auto a = static_cast<std::size_t>(from * kRate);
    const auto b = std::min(p.samples.size(), static_cast<std::size_t>(to * kRate));
    int rising = 0;
    // Starts one past the window's first sample because each test looks back by one. Zero counts
    // as not negative, so a wave that lands exactly on zero is counted once.
    for (std::size_t i = a + 1; i < b; ++i)
        rising += p.samples[i - 1] < 0 && p.samples[i] >= 0;
    // The count is whole, so the window sets the resolution: one crossing more or less is 10 Hz
    // over 0.1 s but 1 Hz over a full second.
    return static_cast<float>(rising) / (to - from);
}

TEST(Synth, RendersTheSameSamplesEveryTimeAndTheSeedPicksTheNoise) {
    Tone t = sine(300.f, 0.2f);
    // The noise gives the seed something to change in the last check.
    t.noise = 0.5f;
    t.lowpass = 2000.f;
    // Two separate renders of equal input must match sample for sample, so nothing may carry over
    // from one render to the next.
    const Pcm a = render(single(t)), b = render(single(t));
    EXPECT_EQ(a.samples, b.samples);
    t.seed = 7;
    EXPECT_NE(render(single(t)).samples, a.samples);
}

TEST(Synth, EnvelopeLevelsAtItsCorners) {
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f, 0.1f};
    EXPECT_FLOAT_EQ(e.length(), 0.5f);
    // The times between corners show that the ramps are straight: 0.05 is halfway up, 0.15 halfway
    // from 1 down to 0.5 (0.75), and 0.45 halfway through the release from 0.5 (0.25). Times
    // before the start and after the end give 0.
    const std::vector<std::pair<float, float>> cases = {
        {-0.1f, 0.f}, {0.f, 0.f},   {0.05f, 0.5f},  {0.1f, 1.f}, {0.15f, 0.75f},
        {0.2f, 0.5f}, {0.3f, 0.5f}, {0.45f, 0.25f}, {0.5f, 0.f}, {0.6f, 0.f}};
    for (const auto& [t, level] : cases)
        EXPECT_NEAR(e.at(t), level, 1e-5f) << "at " << t;
}

TEST(Synth, ARenderedToneRisesDecaysHoldsAndReleasesAsItsEnvelopeSays) {
    // At 1000 Hz a 10 ms window holds ten cycles, so its peak follows the envelope rather than the
    // phase of the wave.
    Tone t = sine(1000.f, 0.2f);
    t.envelope = {0.1f, 0.1f, 0.5f, 0.2f, 0.1f};
    const Pcm p = render(single(t));
    EXPECT_NEAR(p.seconds(), 0.5f, 1.f / kRate);
    EXPECT_LT(peak(p, 0.f, 0.01f), 0.11f);           // the attack starts from silence
    EXPECT_NEAR(peak(p, 0.09f, 0.11f), 1.f, 0.02f);  // full at its end
    EXPECT_NEAR(peak(p, 0.25f, 0.35f), 0.5f, 0.02f); // the sustain
    // At 0.495 s the release has 5 of its 100 ms left: 0.5 * 0.05 = 0.025, just under the bound.
    EXPECT_LT(peak(p, 0.495f, 0.5f), 0.03f);         // released to silence
}

TEST(Synth, APitchGlideIsExponentialAsTheZeroCrossingsMeasureIt) {
    Tone t = sine(200.f, 1.f);
    t.freqEnd = 800.f;
    const Pcm p = render(single(t));
    // 200 * 4^t Hz: about 211 Hz over the first tenth, 400 at the middle, 758 over the last.
    EXPECT_NEAR(crossingsHz(p, 0.f, 0.1f), 200.f * std::pow(4.f, 0.05f), 12.f);
    // This point tells the curves apart: an exponential glide is at sqrt(200 * 800) = 400 Hz
    // halfway, a linear one would be at 500.
    EXPECT_NEAR(crossingsHz(p, 0.45f, 0.55f), 400.f, 15.f);
    EXPECT_NEAR(crossingsHz(p, 0.9f, 1.f), 200.f * std::pow(4.f, 0.95f), 20.f);
    Tone steady = sine(440.f, 1.f);
    EXPECT_NEAR(crossingsHz(render(single(steady)), 0.f, 1.f), 440.f, 2.f);
}

TEST(Synth, NoteNamesGiveEqualTemperedFrequencies) {
    // Both sharps and flats are read, and a name that is no note gives 0: an unknown letter, a
    // missing octave, a two-digit octave or a small letter.
    const std::vector<std::pair<std::string, float>> cases = {
        {"A4", 440.f},     {"A3", 220.f},   {"C4", 261.626f}, {"F#3", 184.997f},
        {"Bb2", 116.541f}, {"C0", 16.352f}, {"H4", 0.f},      {"A", 0.f},
        {"A44", 0.f},      {"a4", 0.f},     {"C#", 0.f}};
    for (const auto& [name, hz] : cases)
        EXPECT_NEAR(noteFrequency(name), hz, 0.01f) << name;
}

TEST(Synth, APatternPlaysEachNoteOnItsStepAndLastsItsSteps) {
    Sound s;
    s.pattern.bpm = 120.f; // a step is an eighth of a second at 4 a beat
    Tone instrument = sine(440.f, 0.f);
    // The hold is 0, so a note that keeps sounding past its 11 ms of attack and decay gets its
    // length from the pattern.
    instrument.envelope = {0.001f, 0.01f, 0.8f, 0.f, 0.01f};
    // Six steps of 0.125 s: A4 up to 0.125, a rest to 0.25, A5 held by two dashes to 0.625, and a
    // rest to 0.75 that still counts towards the length.
    s.pattern.tracks.push_back({instrument, {"A4", ".", "A5", "-", "-", "."}});
    const Pcm p = render(s);
    EXPECT_NEAR(p.seconds(), 0.75f, 1.f / kRate);
    EXPECT_GT(peak(p, 0.f, 0.1f), 0.5f);
    EXPECT_LT(peak(p, 0.15f, 0.25f), 0.01f); // the rest
    // The held note sounds three steps at its own pitch, then is over.
    EXPECT_NEAR(crossingsHz(p, 0.26f, 0.6f), 880.f, 12.f);
    EXPECT_LT(peak(p, 0.65f, 0.75f), 0.01f);
}

// The seam of a loop: the step from its last sample to its first is no larger than the
// steps inside it, so a looping source never clicks at the turn.
void expectSeamless(const Pcm& p, const std::string& name) {
    // A fatal check leaves this helper before front() and back() could touch an empty buffer.
    ASSERT_GT(p.samples.size(), 2u) << name;
    int inside = 0;
    for (std::size_t i = 1; i < p.samples.size(); ++i)
        inside = std::max(inside, std::abs(p.samples[i] - p.samples[i - 1]));
    EXPECT_LE(std::abs(p.samples.front() - p.samples.back()), inside) << name;
}

TEST(Synth, ALoopedToneCrossFadesItsSeam) {
    // The tone outlasts the 0.77 s loop, so the cut falls mid-wave: 333 * 0.77 is about 256.4
    // cycles.
    Tone t = sine(333.f, 2.f); // 333 cycles do not fit 0.77 s whole
    t.noise = 0.3f;
    t.lowpass = 900.f;
    Sound s = single(t);
    s.length = 0.77f;
    const Pcm cut = render(s);
    s.loop = true;
    const Pcm looped = render(s);
    EXPECT_EQ(looped.samples.size(), cut.samples.size());
    EXPECT_TRUE(looped.loop);
    expectSeamless(looped, "looped tone");
    int cutInside = 0;
    for (std::size_t i = 1; i < cut.samples.size(); ++i)
        cutInside = std::max(cutInside, std::abs(cut.samples[i] - cut.samples[i - 1]));
    // The control: the plain cut must show a real step at the seam, or the check on the faded loop
    // would prove little.
    EXPECT_GT(std::abs(cut.samples.front() - cut.samples.back()), cutInside / 4)
        << "the same tone cut without the fade jumps at the seam";
}

std::filesystem::path contentSounds() {
    return std::filesystem::path(PURSUIT_TEST_DATA) / ".." / ".." / "content" / "sounds";
}

TEST(SoundBank, TheGamesSoundsReadCleanlyAndRenderAudibleWithSeamlessLoops) {
    std::vector<std::string> errors;
    const SoundBank bank = SoundBank::load(contentSounds(), errors);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Without a minimum count the loop below would pass on an empty bank.
    ASSERT_GT(bank.sounds().size(), 20u);
    for (const SoundInfo& s : bank.sounds()) {
        const Pcm p = render(s.sound);
        EXPECT_GT(p.seconds(), 0.01f) << s.name;
        EXPECT_GT(peak(p, 0.f, p.seconds()), 0.05f) << s.name << " is audible";
        if (s.sound.loop)
            expectSeamless(p, s.name);
        else
            EXPECT_LT(std::abs(sample(p, p.samples.size() - 1)), 0.02f)
                << s.name << " ends in silence, with no click";
    }
}

TEST(SoundBank, ProblemsNameTheFileAndTheSoundAndLeaveTheSoundOut) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"a": {"freqq": 3}})", "f.json: a: unknown parameter \"freqq\""},
        {R"({"a": {"wave": "sqare"}})",
         "f.json: a: wave \"sqare\" is none of square, saw, triangle, sine, noise"},
        {R"({"a": {"freq": "high"}})", "f.json: a: freq is a number"},
        {R"({"a": {"freq": 0}})", "f.json: a: freq is above 0 Hz"},
        {R"({"a": {"loop": 1}})", "f.json: a: loop is true or false"},
        {R"({"a": {"group": "voice"}})",
         "f.json: a: group \"voice\" is neither \"effects\" nor \"music\""},
        {R"({"a": {"pitchBySpeed": [1]}})", "f.json: a: pitchBySpeed is [slowest, fastest]"},
        {R"({"a": {"layers": [{}], "freq": 3}})", "f.json: a: \"freq\" belongs in a layer"},
        {R"({"a": {"tracks": [{"instrument": {}, "notes": "C4 Q9"}]}})",
         "f.json: a: \"Q9\" is not a note (C4, F#3, Bb2), x, . or -"},
        {R"({"a": {"tracks": [{"notes": "C4"}]}})",
         "f.json: a: a track is {\"instrument\": TONE, \"notes\": \"C4 . - ...\"}"},
        {R"({"a": 3})", "f.json: a: a sound is an object of parameters"},
        {R"([1])", "f.json: not a JSON object of sounds by name"},
        {R"({"a": {}, )", "f.json: not a JSON object of sounds by name"},
    };
    for (const auto& [text, message] : cases) {
        // A fresh bank for each row, so no row's "a" can clash with an earlier one.
        SoundBank bank;
        std::vector<std::string> errors;
        bank.parse(text, "f.json", errors);
        ASSERT_FALSE(errors.empty()) << text;
        EXPECT_EQ(errors.front(), message) << text;
        EXPECT_EQ(bank.find("a"), nullptr) << text;
    }
    SoundBank bank;
    std::vector<std::string> errors;
    bank.parse(R"({"a": {"spatial": true, "pitchBySpeed": [0.5, 2], "loop": true}})", "f.json",
               errors);
    // The leading comment must be skipped for the text to parse; the one error expected is the
    // clash of names.
    bank.parse(R"(// comments are allowed
               {"a": {}})",
               "g.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "g.json: a: a second sound of that name");
    const SoundInfo* a = bank.find("a");
    ASSERT_NE(a, nullptr);
    // The first definition stays in place, with its file and its settings.
    EXPECT_EQ(a->file, "f.json");
    EXPECT_TRUE(a->spatial && a->followsSpeed && a->sound.loop);
    EXPECT_FLOAT_EQ(a->fastPitch, 2.f);
}

} // namespace
} // namespace engine::audio::synth

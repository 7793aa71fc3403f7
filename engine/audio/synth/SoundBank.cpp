/*
 * Loads sound descriptions from a folder of JSON files into a bank that is searched by name.
 * load() gathers the files and passes their text to parse(), which gives each named entry its own
 * Reader. The Reader turns the entry into a SoundInfo made of layered tones or a pattern of
 * tracks, and collects its complaints as it goes. A sound enters the bank only if its Reader has
 * no errors and the name is still free, so one bad sound does not keep the others out.
 */
#include "engine/audio/synth/SoundBank.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace engine::audio::synth {

namespace {

using Json = nlohmann::json;

// Reads one sound; every problem is a sentence for `fail`, and any problem drops the sound.
class Reader {
  public:
    // `where` is the file and sound name, put in front of each message so that the author of the
    // data can find the entry.
    explicit Reader(std::string where) : where_(std::move(where)) {}

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }

    SoundInfo sound(const std::string& name, const Json& j) {
        SoundInfo info;
        info.name = name;
        if (!j.is_object()) {
            fail("a sound is an object of parameters");
            return info;
        }
        // Keys that belong to the sound as a whole. Whatever is not listed is taken for a tone
        // parameter, so a new sound-level key must be added here or it is reported as misplaced or
        // unknown.
        static const std::vector<std::string> soundKeys = {
            "layers", "tracks", "bpm",   "stepsPerBeat", "length",
            "loop",   "volume", "group", "spatial",      "pitchBySpeed"};
        Sound& s = info.sound;
        // Collects the tone parameters written directly on the sound: from {"freq": 440, "loop":
        // true} it receives only freq.
        Json toneOnly = Json::object();
        for (const auto& [key, value] : j.items())
            if (std::find(soundKeys.begin(), soundKeys.end(), key) == soundKeys.end())
                toneOnly[key] = value;
        s.length = number(j, "length", 0.f);
        s.loop = flag(j, "loop", false);
        s.gain = number(j, "volume", 1.f);
        info.spatial = flag(j, "spatial", false);
        const std::string group = text(j, "group", "effects");
        if (group != "effects" && group != "music")
            fail("group \"" + group + "\" is neither \"effects\" nor \"music\"");
        info.music = group == "music";
        if (j.contains("pitchBySpeed")) {
            const Json& p = j["pitchBySpeed"];
            // The array and size tests must come before the element tests, since indexing a const
            // JSON array past its end is undefined.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                fail("pitchBySpeed is [slowest, fastest]");
            else {
                info.followsSpeed = true;
                info.slowPitch = p[0].get<float>();
                info.fastPitch = p[1].get<float>();
            }
        }
        if (j.contains("layers")) {
            // Tone parameters beside a list of layers have no tone to apply to, so they are an
            // error. The message names just the first of them.
            if (!toneOnly.empty())
                fail("\"" + toneOnly.begin().key() + "\" belongs in a layer");
            if (!j["layers"].is_array())
                fail("layers is a list of tones");
            else
                for (const Json& layer : j["layers"])
                    s.layers.push_back(tone(layer));
        } else if (j.contains("tracks")) {
            pattern(j, s.pattern);
            if (!toneOnly.empty())
                fail("\"" + toneOnly.begin().key() + "\" belongs in a track's instrument");
        } else {
            // With neither layers nor tracks, the sound itself describes a single tone. Misspelled
            // sound keys also end up here and are reported by tone() as unknown parameters.
            s.layers.push_back(tone(toneOnly));
        }
        return info;
    }

  private:
    // Recording a problem does not stop the reading, so one load can report several mistakes in
    // the same sound.
    void fail(const std::string& why) { errors_.push_back(where_ + ": " + why); }

    // A missing key quietly gives the default, while a key of the wrong type also records an
    // error. The default returned then only lets reading go on, as the sound will be dropped.
    float number(const Json& j, const char* key, float def) {
        if (!j.contains(key))
            return def;
        if (!j[key].is_number()) {
            fail(std::string(key) + " is a number");
            return def;
        }
        return j[key].get<float>();
    }
    bool flag(const Json& j, const char* key, bool def) {
        if (!j.contains(key))
            return def;
        // Only a JSON true or false is accepted; 0 and 1 are errors.
        if (!j[key].is_boolean()) {
            fail(std::string(key) + " is true or false");
            return def;
        }
        return j[key].get<bool>();
    }
    std::string text(const Json& j, const char* key, const std::string& def) {
        if (!j.contains(key))
            return def;
        if (!j[key].is_string()) {
            fail(std::string(key) + " is a text");
            return def;
        }
        return j[key].get<std::string>();
    }

    Wave wave(const std::string& name) {
        static const std::map<std::string, Wave> waves = {{"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"triangle", Wave::Triangle},
                                                          {"sine", Wave::Sine},
                                                          {"noise", Wave::Noise}};
        const auto it = waves.find(name);
        if (it != waves.end())
            return it->second;
        fail("wave \"" + name + "\" is none of square, saw, triangle, sine, noise");
        // A placeholder so that the rest of the tone can still be checked.
        return Wave::Square;
    }

    // Reads a single tone, whether it is a plain sound, a layer or a track's instrument. Passing
    // the current member value as the default keeps the defaults in Tone and Envelope themselves,
    // with the wave name and the seed set here.
    Tone tone(const Json& j) {
        Tone t;
        if (!j.is_object()) {
            fail("a tone is an object of parameters");
            return t;
        }
        static const std::vector<std::string> keys = {
            "wave",  "freq",    "freqEnd",    "duty",     "vibratoDepth", "vibratoRate",
            "noise", "lowpass", "lowpassEnd", "highpass", "gain",         "delay",
            "seed",  "attack",  "decay",      "sustain",  "hold",         "release"};
        // Unknown names are errors and not ignored, so a typing mistake does not silently leave a
        // parameter at its default.
        for (const auto& [key, value] : j.items())
            if (std::find(keys.begin(), keys.end(), key) == keys.end())
                fail("unknown parameter \"" + key + "\"");
        t.wave = wave(text(j, "wave", "square"));
        t.freq = number(j, "freq", t.freq);
        t.freqEnd = number(j, "freqEnd", t.freqEnd);
        t.duty = number(j, "duty", t.duty);
        t.vibratoDepth = number(j, "vibratoDepth", t.vibratoDepth);
        t.vibratoRate = number(j, "vibratoRate", t.vibratoRate);
        // Out-of-range shares and negative times are pulled into range without an error: a noise
        // of 1.5 becomes 1, an attack of -0.2 becomes 0.
        t.noise = std::clamp(number(j, "noise", t.noise), 0.f, 1.f);
        t.lowpass = number(j, "lowpass", t.lowpass);
        t.lowpassEnd = number(j, "lowpassEnd", t.lowpassEnd);
        t.highpass = number(j, "highpass", t.highpass);
        t.gain = number(j, "gain", t.gain);
        t.delay = number(j, "delay", t.delay);
        t.seed = static_cast<std::uint32_t>(number(j, "seed", 1.f));
        Envelope& e = t.envelope;
        e.attack = std::max(number(j, "attack", e.attack), 0.f);
        e.decay = std::max(number(j, "decay", e.decay), 0.f);
        e.sustain = std::clamp(number(j, "sustain", e.sustain), 0.f, 1.f);
        e.hold = std::max(number(j, "hold", e.hold), 0.f);
        e.release = std::max(number(j, "release", e.release), 0.f);
        // Unlike the clamped values, a frequency of zero or less is refused.
        if (t.freq <= 0.f)
            fail("freq is above 0 Hz");
        return t;
    }

    void pattern(const Json& j, Pattern& p) {
        p.bpm = number(j, "bpm", p.bpm);
        // The fraction is cut off before the check below, so 4.7 counts as 4, and 0.5 becomes 0
        // and is refused.
        p.stepsPerBeat = static_cast<int>(number(j, "stepsPerBeat", 4.f));
        if (p.bpm <= 0.f || p.stepsPerBeat <= 0)
            fail("bpm and stepsPerBeat are above 0");
        if (!j["tracks"].is_array()) {
            fail("tracks is a list of {\"instrument\", \"notes\"}");
            return;
        }
        for (const Json& t : j["tracks"]) {
            // The order matters: the notes are looked up only once the track is known to be an
            // object that has them.
            if (!t.is_object() || !t.contains("instrument") || !t.contains("notes") ||
                !t["notes"].is_string()) {
                fail("a track is {\"instrument\": TONE, \"notes\": \"C4 . - ...\"}");
                // Skips just this track, so the ones after it are still checked.
                continue;
            }
            Track track;
            track.instrument = tone(t["instrument"]);
            // Steps are separated by any white space, so notes may be lined up freely in the data.
            std::istringstream words(t["notes"].get<std::string>());
            std::string w;
            while (words >> w) {
                // It adds no step: "C4 . | E4 -" gives four steps, the same as without the bar.
                if (w == "|") // a bar line, for the reader
                    continue;
                // The three signs are let through before noteFrequency() is asked, because a
                // result of 0 or less is taken to mean that the word is not a note.
                if (w != "." && w != "-" && w != "x" && noteFrequency(w) <= 0.f)
                    fail("\"" + w + "\" is not a note (C4, F#3, Bb2), x, . or -");
                track.steps.push_back(w);
            }
            p.tracks.push_back(std::move(track));
        }
    }

    std::string where_;
    std::vector<std::string> errors_;
};

} // namespace

SoundBank SoundBank::load(const std::filesystem::path& dir, std::vector<std::string>& errors) {
    SoundBank bank;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With an error code passed in, a folder that cannot be opened gives an empty loop instead of
    // an exception; the code is looked at after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (ec) {
        errors.push_back(dir.string() + ": cannot read the sounds folder (" + ec.message() + ")");
        return bank;
    }
    // Directory order is unspecified. Sorting makes it repeatable which file is read first, and so
    // which of two sounds with the same name is kept.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f);
        std::ostringstream text;
        text << in.rdbuf();
        bank.parse(text.str(), f.string(), errors);
    }
    return bank;
}

void SoundBank::parse(const std::string& text, const std::string& file,
                      std::vector<std::string>& errors) {
    // The arguments mean no callback, no exceptions and comments allowed. Broken text therefore
    // comes back as a discarded value, which is tested next.
    Json j = Json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(file + ": not a JSON object of sounds by name");
        return;
    }
    for (const auto& [name, value] : j.items()) {
        // A new Reader for each entry, so errors in one sound do not count against the next.
        Reader reader(file + ": " + name);
        SoundInfo info = reader.sound(name, value);
        info.file = file;
        // The first sound accepted under a name stays and later ones are reported. If the earlier
        // one was dropped for its errors, the name is still free and this one can take it.
        if (find(name))
            errors.push_back(file + ": " + name + ": a second sound of that name");
        else if (reader.ok())
            sounds_.push_back(std::move(info));
        // Reader errors are passed on for a duplicate too, so both kinds of problem show up in the
        // same load.
        errors.insert(errors.end(), reader.errors().begin(), reader.errors().end());
    }
}

// Searches the sounds one by one and returns null for an unknown name. The pointer is to the
// bank's own element, so it must not be used after the bank is gone.
const SoundInfo* SoundBank::find(std::string_view name) const {
    const auto it = std::find_if(sounds_.begin(), sounds_.end(),
                                 [name](const SoundInfo& s) { return s.name == name; });
    return it == sounds_.end() ? nullptr : &*it;
}

} // namespace engine::audio::synth

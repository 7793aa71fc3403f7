/*
 * Cross-checks the clip names found in a list of JSON files against the sound bank loaded from the
 * content's sounds directory. collect() walks each parsed file and fills one map shared by all of
 * them, from clip name to the first file that uses it. The result holds the bank's own load
 * messages first, then one message for each clip without a sound, in the order of the clip names.
 */
#include "app/SoundCheck.h"

#include "engine/audio/synth/SoundBank.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace app {

namespace {

using Json = nlohmann::json;

// The fields that name a clip: an audio source's clip, the clip table's entries, and the
// clip fields of the sound manager and the level's result jingles.
bool namesClip(const std::string& key) {
    static const std::set<std::string> keys = {"clip",
                                               "MM",
                                               "GP",
                                               "whooshSound",
                                               "coinAddSound",
                                               "unlockSound",
                                               "LevelCompleteSFX",
                                               "LevelFailedSFX"};
    return keys.count(key) > 0;
}

// emplace() leaves an existing entry alone, so a clip used in three files is reported once, under
// the first of them in list order.
void collect(const Json& j, std::map<std::string, std::string>& clips, const std::string& file) {
    if (j.is_array()) {
        for (const Json& e : j)
            collect(e, clips, file);
        return;
    }
    if (!j.is_object())
        return;
    // Entries of a "clips" array count by their "name", and contains() must come first because
    // indexing a const object by a missing key is undefined. The recursion runs after a match too,
    // so those entries are also searched for the other keys.
    for (const auto& [key, value] : j.items()) {
        if (value.is_string() && namesClip(key) && !value.get<std::string>().empty())
            clips.emplace(value.get<std::string>(), file);
        else if (key == "clips" && value.is_array())
            for (const Json& c : value)
                if (c.is_object() && c.contains("name") && c["name"].is_string())
                    clips.emplace(c["name"].get<std::string>(), file);
        collect(value, clips, file);
    }
}

} // namespace

std::vector<std::string> checkSounds(const std::filesystem::path& contentRoot,
                                     const std::vector<std::string>& files) {
    std::map<std::string, std::string> clips; // name: the first file naming it
    for (const std::string& file : files) {
        // A file that does not open leaves the text empty, which parses to a discarded value and
        // adds no clips. The parse is told not to throw and to accept comments.
        std::ifstream in(contentRoot / file);
        std::ostringstream text;
        text << in.rdbuf();
        // Unreadable files are the scene check's to report.
        const Json j = Json::parse(text.str(), nullptr, false, true);
        if (!j.is_discarded())
            collect(j, clips, file);
    }
    std::vector<std::string> errors;
    const std::filesystem::path dir = contentRoot / "sounds";
    engine::audio::synth::SoundBank bank;
    if (std::filesystem::is_directory(dir))
        bank = engine::audio::synth::SoundBank::load(dir, errors);
    // Cuts the content root from the front of a load message: with the root `content`,
    // `content/sounds/a.json: bad` becomes `sounds/a.json: bad`. It relies on the first colon
    // being the one that ends the path.
    for (std::string& e : errors)
        if (e.compare(0, contentRoot.string().size(), contentRoot.string()) == 0)
            e = std::filesystem::path(e.substr(0, e.find(':')))
                    .lexically_relative(contentRoot)
                    .string() +
                e.substr(e.find(':'));
    for (const auto& [clip, file] : clips)
        if (!bank.find(clip))
            errors.push_back(file + ": the clip \"" + clip + "\" has no sound in sounds/*.json");
    return errors;
}

} // namespace app

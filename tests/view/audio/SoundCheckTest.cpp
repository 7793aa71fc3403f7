// `pursuit check` and the sounds: a clip the content names with no sound, and a sound file
// with a fault, fail the check with the place named.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace view::audio::test {
namespace {

namespace fs = std::filesystem;

// Runs the binary through the shell with its error stream merged into the returned text. The
// status is the raw one from pclose, 0 only for a clean exit, or -1 if the pipe could not be
// opened.
std::pair<int, std::string> check(const fs::path& content) {
    const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + PURSUIT_BINARY +
                                "' --content '" + content.string() + "' check 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {status, out};
}

// Takes one content directory through three states: no sounds, valid sounds, then one faulty
// sound. Each run depends on the files the previous steps left.
TEST(SoundCheck, AClipWithNoSoundAndAFaultySoundFileFailTheCheck) {
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("pursuit-soundcheck-" + std::to_string(getpid()));
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "templates");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // check runs.
    std::ofstream(dir / "build.json") << R"({ "scenes": ["scenes/0.json"] })";
    std::ofstream(dir / "scenes" / "0.json") << R"({ "objects": [ { "name": "Beeper",
        "components": [ { "type": "AudioSource", "fields": { "clip": "beep" } } ] } ] })";
    std::ofstream(dir / "templates" / "Horn.json") << R"({ "name": "Horn",
        "components": [ { "type": "AudioClipTable", "fields": { "clips": [ { "name": "honk" } ] } } ] })";
    const auto [noSounds, missing] = check(dir);
    EXPECT_NE(noSounds, 0);
    EXPECT_NE(missing.find("scenes/0.json: the clip \"beep\" has no sound in sounds/*.json"),
              std::string::npos)
        << missing;
    EXPECT_NE(missing.find("templates/Horn.json: the clip \"honk\" has no sound"),
              std::string::npos)
        << missing;

    fs::create_directories(dir / "sounds");
    std::ofstream(dir / "sounds" / "all.json")
        << R"({ "beep": { "freq": 880 }, "honk": { "wave": "sine", "freq": 300 } })";
    const auto [good, fine] = check(dir);
    EXPECT_EQ(good, 0) << fine;
    EXPECT_NE(fine.find("ok sounds"), std::string::npos) << fine;

    // Opening the file again truncates it, replacing the valid sounds. Only beep gets an unknown
    // key; honk stays as a plain entry.
    std::ofstream(dir / "sounds" / "all.json")
        << R"({ "beep": { "freq": 880, "sustian": 1 }, "honk": { "freq": 300 } })";
    const auto [bad, faulty] = check(dir);
    EXPECT_NE(bad, 0);
    EXPECT_NE(faulty.find("sounds/all.json: beep: unknown parameter \"sustian\""),
              std::string::npos)
        << faulty;
    // One mistake therefore yields two messages: the bad parameter, and the clip now left without
    // a sound.
    EXPECT_NE(faulty.find("the clip \"beep\" has no sound"), std::string::npos)
        << "a sound with a fault is left out" << faulty;
    // Reached even after a failed EXPECT, since those do not end the test.
    fs::remove_all(dir);
}

} // namespace
} // namespace view::audio::test

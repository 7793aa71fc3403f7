// `pursuit monkey` and `pursuit run --trace-hash`, through the built binary as CI runs them.
#include "app/PursuitBinary.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const auto pursuit = [](const std::string& args) { return app::test::runPursuit(args); };
using app::test::Ran;

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line);
    return out;
}

// The hash after "final state " in the monkey's summary.
std::string monkeyFinal(const std::string& out) {
    const std::size_t at = out.find("final state ");
    return at == std::string::npos ? "" : out.substr(at + 12, 16);
}

class MonkeyTest : public ::testing::Test {
  protected:
    MonkeyTest() {
        dir_ = fs::temp_directory_path() /
               ("pursuit-monkey-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    ~MonkeyTest() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(MonkeyTest, OneSeedGivesOneSoakAndAnotherSeedAnother) {
    const Ran a = pursuit("monkey --seed 11 --events 600 --round 300 --replay " + path("a.scn"));
    const Ran b = pursuit("monkey --seed 11 --events 600 --round 300 --replay " + path("b.scn"));
    const Ran c = pursuit("monkey --seed 12 --events 600 --round 300 --replay " + path("c.scn"));
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_NE(a.out.find("600 events in 2 rounds"), std::string::npos) << a.out;
    EXPECT_EQ(monkeyFinal(a.out), monkeyFinal(b.out));
    EXPECT_EQ(readFile(path("a.scn")), readFile(path("b.scn")));
    EXPECT_NE(readFile(path("a.scn")), readFile(path("c.scn")));
    // The last round's script: its header, the game's seed, the way in, its 300 events.
    const std::string script = readFile(path("a.scn"));
    EXPECT_EQ(script.rfind("# pursuit monkey --seed 11 --events 600 --round 300: round 2", 0), 0u)
        << script;
    EXPECT_EQ(linesStarting(script, "").size(), 1u + 2u + 300u);
}

// The printed script replays the round to the state the soak ended in, in the whole game and
// held in the gameplay scene (walking, driving, touch controls, damage).
TEST_F(MonkeyTest, TheReplayScriptReachesTheSoaksFinalState) {
    for (const std::string scene : {"", " --scene 6"}) {
        const std::string replay = path("replay.scn");
        const Ran soak = pursuit("monkey --seed 3 --events 400" + scene + " --replay " + replay);
        ASSERT_EQ(soak.status, 0) << soak.out;
        const Ran run = pursuit("run --trace-hash " + replay);
        ASSERT_EQ(run.status, 0) << run.out;
        const std::vector<std::string> final = linesStarting(run.out, "final ");
        ASSERT_EQ(final.size(), 1u) << run.out;
        EXPECT_EQ(final[0], "final " + monkeyFinal(soak.out)) << scene;
        if (!scene.empty()) {
            const std::string script = readFile(replay);
            EXPECT_NE(script.find("play "), std::string::npos);
            EXPECT_NE(script.find("touch "), std::string::npos);
        }
    }
}

// A soak stops at a failed check and prints the seed, the event and the script that replays
// it; `pursuit run` of that script fails on the same line. Here the scene the soak is held in
// cannot load.
TEST_F(MonkeyTest, AStopPrintsTheSeedAndAScriptThatReplaysIt) {
    fs::create_directories(dir_ / "content" / "scenes");
    fs::create_directories(dir_ / "content" / "templates");
    std::ofstream(dir_ / "content" / "build.json")
        << R"({ "scenes": ["scenes/start.json", "scenes/broken.json"] })";
    std::ofstream(dir_ / "content" / "scenes" / "start.json")
        << R"({ "name": "Start", "objects": [ { "name": "Canvas" } ] })";
    std::ofstream(dir_ / "content" / "scenes" / "broken.json")
        << R"({ "name": "Broken", "objects": [ { "name": "X", "components": [ { "type": "NoSuchType" } ] } ] })";
    const std::string content = "--content " + path("content") + " ";
    const Ran soak = pursuit(content + "monkey --seed 9 --events 50 --scene 1");
    EXPECT_EQ(soak.status, 1) << soak.out;
    EXPECT_NE(soak.out.find("monkey: seed 9: stopped at event 0 (round 1, line 4 of the script"),
              std::string::npos)
        << soak.out;
    const std::size_t script = soak.out.find("# pursuit monkey --seed 9 --events 50 --scene 1");
    ASSERT_NE(script, std::string::npos) << soak.out;
    std::ofstream(path("stop.scn")) << soak.out.substr(script);
    const Ran replay = pursuit(content + "run " + path("stop.scn"));
    EXPECT_EQ(replay.status, 1);
    EXPECT_NE(replay.out.find("FAIL " + path("stop.scn") + ":4: load 1"), std::string::npos)
        << replay.out;
}

TEST_F(MonkeyTest, UsageErrorsAreRefused) {
    EXPECT_EQ(pursuit("monkey --events 10").status, 2);
    EXPECT_EQ(pursuit("monkey --seed 1 --events 0").status, 2);
    EXPECT_EQ(pursuit("monkey --seed 1 --scene 7").status, 2);
}

class TraceHashTest : public MonkeyTest {
  protected:
    // A script that changes objects, the store and the clock over a few frames.
    std::string script() {
        std::ofstream(path("s.scn")) << "seed 4\nboot\nwait 1s\npref int TraceKey 3\nframes 5\n"
                                        "restart\nboot\nframes 10\n";
        return path("s.scn");
    }
};

TEST_F(TraceHashTest, TheSameScriptTwiceGivesTheSameHashesFrameByFrame) {
    const Ran a = pursuit("run --trace-hash " + script());
    const Ran b = pursuit("run --trace-hash " + script());
    ASSERT_EQ(a.status, 0) << a.out;
    const std::vector<std::string> frames = linesStarting(a.out, "frame ");
    ASSERT_GT(frames.size(), 60u);
    EXPECT_EQ(frames.front().rfind("frame 1 ", 0), 0u);
    EXPECT_EQ(frames, linesStarting(b.out, "frame "));
    EXPECT_EQ(linesStarting(a.out, "final "), linesStarting(b.out, "final "));
    // Frames differ from each other (the hash sees time and the world move).
    EXPECT_NE(frames[10].substr(frames[10].find(' ', 6)),
              frames[11].substr(frames[11].find(' ', 6)));
    // Without the option: no trace.
    EXPECT_TRUE(linesStarting(pursuit("run " + script()).out, "frame ").empty());
}

TEST_F(TraceHashTest, ACompareNamesTheFirstFrameThatDiffers) {
    const Ran first = pursuit("run --trace-hash " + script());
    ASSERT_EQ(first.status, 0);
    std::ofstream(path("trace.txt")) << first.out;
    const Ran same = pursuit("run --trace-compare " + path("trace.txt") + " " + script());
    EXPECT_EQ(same.status, 0) << same.out;

    // A trace whose frame 40 was something else.
    std::string changed = first.out;
    const std::size_t at = changed.find("\nframe 40 ") + 10;
    changed[at] = changed[at] == '0' ? '1' : '0';
    std::ofstream(path("changed.txt")) << changed;
    const Ran differs = pursuit("run --trace-compare " + path("changed.txt") + " " + script());
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.out.find("the trace first differs from " + path("changed.txt") +
                               " at frame 40, line 3"),
              std::string::npos)
        << differs.out;

    // A run that goes on longer, and one that ends sooner.
    std::ofstream(path("longer.scn")) << readFile(script()) << "frames 1\n";
    EXPECT_NE(pursuit("run --trace-compare " + path("trace.txt") + " " + path("longer.scn"))
                  .out.find("the trace goes on past the last frame"),
              std::string::npos);
    std::ofstream(path("short.txt")) << first.out << "frame 9999 0\n";
    EXPECT_EQ(pursuit("run --trace-compare " + path("short.txt") + " " + script()).status, 2);
    std::ofstream(path("none.txt")) << "ok\n";
    EXPECT_EQ(pursuit("run --trace-compare " + path("none.txt") + " " + script()).status, 2);
}

// A change in the world that no other output shows is seen by the trace.
TEST_F(TraceHashTest, AStoreValueAloneChangesTheHash) {
    std::ofstream(path("a.scn")) << "boot\nframes 2\npref int OnlyHere 1\nframes 2\n";
    std::ofstream(path("b.scn")) << "boot\nframes 2\npref int OnlyHere 2\nframes 2\n";
    const std::vector<std::string> a =
        linesStarting(pursuit("run --trace-hash " + path("a.scn")).out, "frame ");
    const std::vector<std::string> b =
        linesStarting(pursuit("run --trace-hash " + path("b.scn")).out, "frame ");
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GE(a.size(), 4u);
    const std::size_t n = a.size();
    EXPECT_EQ(a[n - 3], b[n - 3]); // the frame of the write: its key is committed at its end
    EXPECT_NE(a[n - 1], b[n - 1]);
}

} // namespace

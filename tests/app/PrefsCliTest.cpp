// `--prefs` as players give it: paths that are no store file, and a store that cannot be
// written. Runs the built `pursuit` binary.
#include "PursuitBinary.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

using app::test::Ran;

// The content has no scenes, so a play session starts at once and stays quiet.
Ran pursuit(const std::string& args, const std::string& input, const std::string& wrapper = "") {
    // The input sits inside single quotes for the shell's printf, so a "\\n" written in these
    // tests reaches the player as a real newline. "." keeps the current working directory.
    return app::test::runPursuit(args, input, ".", wrapper);
}

// With no newline in the text, find gives npos and substr returns the whole text.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Gives each test its own directory, named by process id and test name, so tests running in
// parallel processes do not share a store.
class PrefsCliTest : public ::testing::Test {
  protected:
    PrefsCliTest() {
        dir_ = fs::temp_directory_path() /
               ("pursuit-prefs-cli-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a directory left by an earlier run is removed
        // first.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "content");
        std::ofstream(dir_ / "content" / "build.json") << "{ \"scenes\": [] }";
        // Opened to other users whatever the umask, because a player run under another user id
        // must be able to reach the store inside.
        fs::permissions(dir_, fs::perms(0755));
        content_ = " --content " + (dir_ / "content").string();
    }
    ~PrefsCliTest() override {
        // The error_code overloads keep a destructor from throwing, which would end the process.
        // They also cover tests that have no "store" folder. The mode is restored first because
        // entries cannot be removed from a read-only folder without root.
        std::error_code ec;
        fs::permissions(dir_ / "store", fs::perms(0755), ec);
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
    std::string content_;
};

TEST_F(PrefsCliTest, APathThatIsNoStoreFileIsRefusedWithTwoAndLeftAsItIs) {
    fs::create_directory(dir_ / "folder");
    ::mkfifo((dir_ / "fifo").c_str(), 0644);
    const std::string script = (dir_ / "a.scn").string();
    std::ofstream(script) << "expect GameData.Coins == 83886080\n";
    struct Case {
        std::string path;
        const char* what;
    };
    const Case cases[] = {
        {(dir_ / "folder").string(), "a directory"},
        {(dir_ / "fifo").string(), "a FIFO"}, // opening it would block before the first prompt
        {"/dev/null", "a character device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string line =
            "prefs: " + c.path + " is not a store file (" + c.what + "); it was left as it is";
        const Ran play = pursuit("play --prefs " + c.path + content_, "quit\\n");
        EXPECT_EQ(play.status, 2);
        EXPECT_EQ(play.out, line + "\n");
        const Ran run = pursuit("run --prefs " + c.path + " " + script, "");
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, line + "\n");
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(fs::exists(dir_ / "folder.damaged-1"));
    EXPECT_FALSE(fs::exists("/dev/null.damaged-1"));
}

// As root the permission bits do not bind, so the player is then run as "nobody".
std::string unprivileged() {
    // Supplementary groups are cleared too, as they could still grant access. An empty wrapper
    // only adds a space to the command.
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PrefsCliTest, AStoreThatCannotBeWrittenIsPlayedFromItsValuesAndKeptAsItIs) {
    const fs::path folder = dir_ / "store";
    fs::create_directory(folder);
    const std::string store = (folder / "player.db").string();
    ASSERT_EQ(pursuit("play --prefs " + store + content_, "set GameData.Coins 3\\nquit\\n").status,
              0);
    const std::string bytes = bytesOf(store);
    fs::permissions(store, fs::perms(0444));
    struct Case {
        const char* name;
        fs::perms folder;
    };
    for (const Case& c :
         {Case{"read-only file", fs::perms(0777)}, Case{"read-only folder", fs::perms(0555)}}) {
        SCOPED_TRACE(c.name);
        fs::permissions(folder, c.folder);
        const Ran play =
            pursuit("play --prefs " + store + content_,
                    "expect GameData.Coins == 3\\nset GameData.Coins 9\\nquit\\n", unprivileged());
        fs::permissions(folder, fs::perms(0755));
        EXPECT_EQ(play.status, 0) << play.out;
        const std::string line = firstLine(play.out);
        EXPECT_EQ(line.rfind("prefs: " + store + " cannot be written (", 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("); playing with its stored values, progress will not be kept"))
            << line;
        EXPECT_NE(play.out.find("> ok\n"), std::string::npos) << "the stored coins: " << play.out;
        EXPECT_NE(play.out.find("bye: progress not saved"), std::string::npos) << play.out;
        EXPECT_EQ(bytesOf(store), bytes);
        EXPECT_FALSE(fs::exists(store + ".damaged-1"));
    }
    fs::permissions(store, fs::perms(0644));
    const Ran later = pursuit("play --prefs " + store + content_, "expect GameData.Coins == 3\\n");
    EXPECT_EQ(later.status, 0);
    EXPECT_EQ(later.out.find("prefs:"), std::string::npos) << later.out;
    EXPECT_NE(later.out.find("> ok\n"), std::string::npos) << later.out;
}

TEST_F(PrefsCliTest, AnEmptyStoreNameIsRefusedRatherThanTakenForThePlayersOwn) {
    for (const char* command : {"play", "run"}) {
        SCOPED_TRACE(command);
        const Ran ran = pursuit(std::string("--prefs '' ") + command + content_ +
                                    (std::string(command) == "run" ? " /dev/null" : ""),
                                "quit\\n");
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(firstLine(ran.out).rfind("pursuit: --prefs needs a file name", 0), 0u) << ran.out;
    }
}

// While one game plays a store, a second one started on it says so in one line and stops,
// and the first one's progress is kept.
TEST_F(PrefsCliTest, ASecondGameOnAStoreInUseSaysSoAndExitsWithTwo) {
    const std::string store = (dir_ / "player.db").string();
    ASSERT_EQ(
        pursuit("play --prefs " + store + content_, "set GameData.Coins 5000\\nquit\\n").status, 0);
    // The first game sits at its prompt until the test lets it go (no fixed time: a loaded
    // machine may take seconds to start it). The second is tried only once the first has shown
    // its prompt, so holds the store: an earlier try could take the store from it.
    const fs::path release = dir_ / "release-first", shown = dir_ / "first-out";
    const std::string first = "(while [ ! -e '" + release.string() +
                              "' ]; do sleep 0.05; done; printf 'quit\\n') | " +
                              std::string(PURSUIT_BINARY) + " play --prefs " + store + content_ +
                              " > '" + shown.string() + "' 2>&1 &";
    ASSERT_EQ(std::system(first.c_str()), 0);
    const auto prompted = [&] {
        std::ifstream in(shown);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        return text.find("Pursuit at a text prompt") != std::string::npos;
    };
    for (int i = 0; i < 1200 && !prompted(); ++i)
        ::usleep(50'000);
    ASSERT_TRUE(prompted()) << "the first game never came to its prompt";
    const Ran second =
        pursuit("play --prefs " + store + content_, "set GameData.Coins 1100\\nquit\\n");
    std::ofstream(release).put('\n');
    EXPECT_EQ(second.status, 2) << second.out;
    EXPECT_EQ(second.out.rfind("prefs: " + store + " is in use by another Pursuit", 0), 0u)
        << second.out;
    EXPECT_EQ(second.out.find('\n'), second.out.size() - 1) << "one line: " << second.out;
    // Once the first has quit, the store holds what it had: the refused game wrote nothing.
    Ran later{};
    for (int i = 0; i < 400; ++i) {
        later = pursuit("play --prefs " + store + content_, "print GameData.Coins\\n");
        if (later.status != 2)
            break;
        ::usleep(50'000);
    }
    EXPECT_NE(later.out.find("GameData.Coins = 5000"), std::string::npos) << later.out;
}

// A file-size limit is a full disk: the game says it cannot save and plays on.
TEST_F(PrefsCliTest, AFileSizeLimitIsReportedAsAFullDiskAndPlayGoesOn) {
    const std::string store = (dir_ / "player.db").string();
    std::string input;
    for (int i = 0; i < 6; ++i)
        input += "pref string big" + std::to_string(i) + " \"" + std::string(20000, 'x') + "\"\\n";
    input += "print GameData.Coins\\nquit\\n";
    const Ran ran = pursuit("play --prefs " + store + content_, input,
                            "bash -c 'ulimit -f 64; exec \"$0\" \"$@\"'");
    EXPECT_EQ(ran.status, 0) << ran.out;
    EXPECT_NE(ran.out.find("database or disk is full"), std::string::npos) << ran.out;
    EXPECT_NE(ran.out.find("GameData.Coins = "), std::string::npos) << "played on: " << ran.out;
    EXPECT_NE(ran.out.find("changes could not be saved"), std::string::npos) << ran.out;
}

} // namespace

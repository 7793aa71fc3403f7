/*
 * Runs the built binary as a separate process and checks its exit status and printed text. The
 * fixture gives each test its own temporary folder for scripts, stores and content. Most tests go
 * through pursuit(), which waits for the process to end; the Ctrl-C test forks by itself because
 * it needs the process id and an input that stays open. The statuses tested are 0 for success, 1
 * for a failed script or check and 2 for wrong usage.
 */
#include "PursuitBinary.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

// The built `pursuit` binary, as CI and players run it.
namespace {

namespace fs = std::filesystem;

using app::test::Ran;

Ran pursuit(const std::string& args, const std::string& input = "", const std::string& cwd = ".") {
    return app::test::runPursuit(args, input, cwd);
}

class CliTest : public ::testing::Test {
  protected:
    CliTest() {
        // The process id and the test name together keep tests that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("pursuit-cli-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    ~CliTest() override { fs::remove_all(dir_); }
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a command gets the path.
        std::ofstream(path) << text;
        return path;
    }
    fs::path dir_;
};

TEST_F(CliTest, HelpNamesEveryCommandAndEachHasItsOwn) {
    const Ran help = pursuit("--help");
    EXPECT_EQ(help.status, 0);
    for (const char* word : {"play", "run", "check", "--prefs", "--content"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    const Ran runHelp = pursuit("run --help");
    EXPECT_EQ(runHelp.status, 0);
    EXPECT_NE(runHelp.out.find("Scenario scripts"), std::string::npos) << runHelp.out;
    EXPECT_EQ(pursuit("check --help").status, 0);
}

TEST_F(CliTest, UsageErrorsExitWithTwo) {
    // In turn: no command, an unknown command, a run without a script, a script that does not
    // exist and a content folder that does not exist.
    EXPECT_EQ(pursuit("").status, 2);
    EXPECT_EQ(pursuit("fly").status, 2);
    EXPECT_EQ(pursuit("run").status, 2);
    EXPECT_EQ(pursuit("run " + (dir_ / "missing.scn").string()).status, 2);
    EXPECT_EQ(pursuit("--content " + (dir_ / "nowhere").string() + " check").status, 2);
}

TEST_F(CliTest, RunExitsWithOneWhenAScriptFails) {
    // This holds because a run without --prefs starts on a fresh store, where Coins reads this
    // value until a script sets it.
    const std::string good = write("good.scn", "expect GameData.Coins == 83886080\n");
    const std::string bad = write("bad.scn", "expect GameData.Coins == 1\n");
    // The misspelt member makes a script that cannot be carried out, rather than one whose
    // expectation is false; both end with 1, not with the 2 of a usage error.
    const std::string broken = write("broken.scn", "expect GameData.Coinz == 1\n");
    const Ran ok = pursuit("run " + good);
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "ok " + good + "\n1 passed, 0 failed\n");
    const Ran failed = pursuit("run " + good + " " + bad);
    EXPECT_EQ(failed.status, 1);
    // The leading line break makes sure that the summary starts a line of its own.
    EXPECT_NE(failed.out.find("\n1 passed, 1 failed\n"), std::string::npos) << failed.out;
    EXPECT_EQ(pursuit("run " + broken).status, 1);
}

TEST_F(CliTest, RunUsesTheNamedStoreForEveryScript) {
    const std::string store = (dir_ / "store.db").string();
    const std::string a = write("a.scn", "set GameData.Coins 12\n");
    const std::string b = write("b.scn", "expect GameData.Coins == 12\n");
    // The first process writes 12 and the second reads it back, so the value must have reached the
    // file. The option is given once after the command and once before it, and both places must
    // work.
    EXPECT_EQ(pursuit("run --prefs " + store + " " + a).status, 0);
    EXPECT_EQ(pursuit("--prefs " + store + " run " + b).status, 0);
    EXPECT_EQ(pursuit("run " + b).status, 1); // a fresh store otherwise
}

TEST_F(CliTest, CheckReportsEachFileAndExitsWithOneOnAnyError) {
    // The same line fails under run in the test above, yet check accepts it: names are checked
    // here, not whether the expectation holds.
    const std::string good = write("good.scn", "expect GameData.Coins == 1\n");
    const std::string bad = write("bad.scn", "expect Nope == 1\n");
    const std::string scene = std::string(PURSUIT_TEST_DATA) + "/scenes/runner_menu.json";
    const std::string broken = std::string(PURSUIT_TEST_DATA) + "/scenes/runner_broken.json";
    const Ran ok = pursuit("check " + good + " " + scene);
    EXPECT_EQ(ok.status, 0) << ok.out;
    EXPECT_EQ(ok.out, "ok " + good + "\nok " + scene + "\n");
    // The correct script comes last to show that errors in earlier files do not end the check.
    const Ran failed = pursuit("check " + bad + " " + broken + " " + good);
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.out.find(bad + ":1: unknown type \"Nope\"\n"), std::string::npos)
        << failed.out;
    EXPECT_NE(failed.out.find("unknown type \"NoSuchComponent\""), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("ok " + good + "\n"), std::string::npos) << failed.out;
}

TEST_F(CliTest, CheckTakesSceneFilesFromTheCurrentDirectory) {
    // The paths are relative to the working folder given as the third argument, and the report
    // must repeat them as typed.
    const Ran r =
        pursuit("check scenes/runner_broken.json scenes/runner_menu.json", "", PURSUIT_TEST_DATA);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "scenes/runner_broken.json /objects/0/components/0: unknown type "
                     "\"NoSuchComponent\"\nok scenes/runner_menu.json\n");
}

TEST_F(CliTest, CheckWithoutFilesValidatesTheContentFolder) {
    fs::create_directories(dir_ / "content" / "templates");
    // The build table names a scene that is never written, so the check must find the gap from the
    // table alone.
    std::ofstream(dir_ / "content" / "build.json") << "{ \"scenes\": [\"scenes/0.json\"] }";
    std::ofstream(dir_ / "content" / "templates" / "Coin.json")
        << R"({"name": "Coin", "components": [{"type": "GameData"}]})";
    std::ofstream(dir_ / "content" / "templates" / "Bad.json")
        << R"({"name": "Bad", "components": [{"type": "Nope"}]})";
    const Ran missing = pursuit("--content " + (dir_ / "content").string() + " check");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.out.find("\"scenes/0.json\" does not exist"), std::string::npos)
        << missing.out;
    // Coin.json is written first but expected right after Bad.json, so the test relies on the
    // report going by name and not by time of writing.
    EXPECT_NE(
        missing.out.find(
            "templates/Bad.json /components/0: unknown type \"Nope\"\nok templates/Coin.json\n"),
        std::string::npos)
        << missing.out;
    // Without --content the default content folder is checked, so a mistake in that content fails
    // this test too.
    const Ran repo = pursuit("check");
    EXPECT_EQ(repo.status, 0) << repo.out;
}

TEST_F(CliTest, PlayReadsCommandsUntilQuitAndKeepsTheStore) {
    const std::string store = (dir_ / "player.db").string();
    // A content folder without scenes: the prompt says which index is missing and goes on.
    fs::create_directories(dir_ / "content");
    std::ofstream(dir_ / "content" / "build.json") << "{ \"scenes\": [] }";
    const std::string content = " --content " + (dir_ / "content").string();
    // The doubled backslash puts a backslash and an n in the argument, not a line break, unlike
    // the text the Ctrl-C test writes straight into its pipe.
    const Ran first = pursuit("play --prefs " + store + content, "set GameData.Coins 3\\nquit\\n");
    EXPECT_EQ(first.status, 0);
    EXPECT_NE(first.out.find("cannot boot: scene 0 is missing"), std::string::npos) << first.out;
    // No quit here: the prompt must also end with 0 when its input runs out.
    const Ran second = pursuit("play --prefs " + store + content, "expect GameData.Coins == 3\\n");
    EXPECT_EQ(second.status, 0);
    EXPECT_NE(second.out.find("> ok\n"), std::string::npos) << second.out;
}

// Two Ctrl-C at the prompt leave as quit does: the store is committed. The prompt's input
// stays open, as a terminal's would.
TEST_F(CliTest, TwoCtrlCAtThePromptQuitAndKeepTheStore) {
    const std::string store = (dir_ / "player.db").string();
    int input[2];
    // The parent holds on to the write end until the child is gone. Closing it earlier would end
    // the prompt by end of input, and the test would no longer prove anything about the signals.
    ASSERT_EQ(::pipe(input), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child takes the pipe as its input and drops its own copy of the write end. If the exec
    // fails, _exit() leaves without running destructors, so the copied fixture does not delete the
    // folder the parent still uses.
    if (child == 0) {
        ::dup2(input[0], 0);
        ::close(input[1]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::execl(PURSUIT_BINARY, PURSUIT_BINARY, "play", "--prefs", store.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(input[0]);
    const std::string typed = "set GameData.Coins 9\n";
    ASSERT_EQ(::write(input[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    // Gives the process time to start and carry out the typed line; a SIGINT that came before it
    // was handled would end the process by default.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::kill(child, SIGINT);
    // Two signals of the same kind that are pending together merge into one, so the second must
    // wait until the first has been taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(input[1]);
    // Tells a normal exit after the second Ctrl-C from a process that SIGINT killed, which would
    // have no exit status to compare.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // A new process has to find the 9 in the file, which shows that the store was committed on the
    // way out.
    const Ran after = pursuit("play --prefs " + store, "expect GameData.Coins == 9\\n");
    EXPECT_NE(after.out.find("> ok\n"), std::string::npos) << after.out;
}

} // namespace

/*
 * Checks the scenario runner at two depths: preparing a script without playing it, and running
 * script files from start to summary. The bad-script cases hand text straight to prepare() and
 * compare the list of errors. The other tests share a fixture whose write() puts scripts into a
 * scratch folder and whose run() returns the status and both output streams; one test steps a
 * Session by hand instead, to write to the game's log between commands. Much of the output is
 * compared character for character, so rewording a message, or the description of a member quoted
 * in a suggestion, means changing the expected text here too.
 */
#include "app/scenario/Runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using app::scenario::Runner;
using app::scenario::RunOptions;

// PURSUIT_TEST_DATA has to be a string literal set by the build. Scenes loaded by path like these
// have no place in the build table, which is why the expected output below shows them as scene -1.
const std::string menuScene = std::string(PURSUIT_TEST_DATA) + "/scenes/runner_menu.json";
const std::string levelScene = std::string(PURSUIT_TEST_DATA) + "/scenes/runner_level.json";

// ---- bad scripts: every parse and bind error, exactly as printed ------------------------------

struct BadScript {
    // May hold several lines parted by \n; the errors then carry the line numbers 1, 2, 3 and so
    // on.
    const char* script;
    // In the order prepare() reports them. An empty list means that the script must be accepted,
    // so such a case guards against refusing too much.
    std::vector<std::string> errors;
};

// Test names carry the script, kept to characters every test runner accepts.
void PrintTo(const BadScript& b, std::ostream* os) {
    // The cast is needed because isalnum is undefined for negative char values. The loop ends
    // before the terminating zero, which strchr would otherwise count as found. For example,
    // "Coins < 2.5" becomes "Coins _ 2.5", and a line break becomes an underscore too.
    for (const char* c = b.script; *c; ++c)
        *os << (std::isalnum(static_cast<unsigned char>(*c)) || std::strchr(" .()_-", *c) ? *c
                                                                                          : '_');
}

// Needs no fixture state: a case is fully described by its parameter, and prepare() gets the
// script as text rather than as a file.
class BadScriptTest : public ::testing::TestWithParam<BadScript> {};

// The vectors are compared whole, so an additional error, a lost one or a changed order fails as
// surely as a changed word. The name "bad.scn" is only a label for the messages; no such file is
// written.
TEST_P(BadScriptTest, IsRefusedBeforeAnythingRuns) {
    const Runner runner;
    const app::scenario::Script s = runner.prepare(GetParam().script, "bad.scn");
    EXPECT_EQ(s.errors, GetParam().errors);
}

INSTANTIATE_TEST_SUITE_P(
    Runner, BadScriptTest,
    ::testing::Values(
        // Types and members followed from a type root.
        BadScript{"expect Nope.x == 1", {"bad.scn:1: unknown type \"Nope\""}},
        BadScript{"expect GameDat.Coins == 1",
                  {"bad.scn:1: unknown type \"GameDat\", did you mean \"GameData\"?"}},
        BadScript{"expect GameData.Coinz == 1",
                  {"bad.scn:1: GameData has no member \"Coinz\", did you mean \"Coins\" (the "
                   "player's stored coin balance; menus and levels add and spend through it)?"}},
        BadScript{"expect GameManager.CurrentLvl == 1",
                  {"bad.scn:1: GameManager has no member \"CurrentLvl\", did you mean "
                   "\"CurrentLevel\" (the chosen level number, from 1; the next-level button "
                   "raises it)?"}},
        BadScript{"set GameManager.Chapter 1",
                  {"bad.scn:1: GameManager has no member \"Chapter\", did you mean "
                   "\"currentChapter\" (the chapter being played or browsed, 0 to 3 (3 is free "
                   "play); set "
                   "in level selection)?"}},
        BadScript{"expect GameData.GetUnlockedLevels == 1",
                  {"bad.scn:1: GameData.GetUnlockedLevels is an operation: call it as "
                   "GetUnlockedLevels(...)"}},
        BadScript{"call GameData.Coins()", {"bad.scn:1: GameData.Coins is not an operation"}},
        BadScript{"call GameData.Unlock(1)",
                  {"bad.scn:1: GameData has no operation \"Unlock\", did you mean \"UnlockLevel\", "
                   "\"UnlockChapter\" or \"GetUnlockedLevels\"?"}},
        BadScript{"call GameData.UnlockLevl(1, 2)",
                  {"bad.scn:1: GameData has no operation \"UnlockLevl\", did you mean "
                   "\"UnlockLevel\" (stores "
                   "the number of open levels of the chapter given, as given (it can lower it))?"}},
        BadScript{"call GameData.UnlockLevel(0)",
                  {"bad.scn:1: GameData.UnlockLevel takes 2 arguments, got 1"}},
        BadScript{"expect GameData.GetCarStatus(1, 2) == 1",
                  {"bad.scn:1: GameData.GetCarStatus takes 1 argument, got 2"}},
        BadScript{"expect GameData.Coins.x == 1",
                  {"bad.scn:1: GameData.Coins is an int: it has no member \"x\""}},
        BadScript{"expect GameManager.CurrentLevel.0 == 1",
                  {"bad.scn:1: GameManager.CurrentLevel is an int, not a list"}},
        BadScript{"expect GameData.position.q == 1",
                  {"bad.scn:1: GameData.position is a 3D vector: it has x, y, z, not \"q\""}},
        BadScript{"expect GameData.children.first == 1",
                  {"bad.scn:1: GameData.children is a list: it has count, last and items by index, "
                   "not \"first\""}},
        BadScript{"expect GameData.UnlockLevel(0, 1).x == 1",
                  {"bad.scn:1: GameData.UnlockLevel(0, 1) yields nothing, so it has no \"x\""}},
        BadScript{"expect GameManager.GameStatus.text == \"\"",
                  {"bad.scn:1: GameManager.GameStatus is a text: it has no member \"text\""}},
        // Path roots: the component type must exist; its members are known at run time.
        BadScript{"expect /A:Nope.x == 1", {"bad.scn:1: unknown type \"Nope\""}},
        BadScript{"expect /A:GameManager.x == 1",
                  {"bad.scn:1: \"GameManager\" is not a component type"}},
        BadScript{"expect /A:GameData.anything == 1", {}},
        BadScript{"expect \"/A\".nothing == 1",
                  {"bad.scn:1: GameObject has no member \"nothing\""}},
        // Words and literals.
        BadScript{"expect GameData.Coins == Cra",
                  {"bad.scn:1: unknown word \"Cra\": it is neither a value of an enum nor a type"}},
        BadScript{
            "expect GameData.Coins == absent",
            {"bad.scn:1: absent is only for pref comparisons, like expect pref KEY == absent"}},
        BadScript{"expect pref Coins == absent", {}}, BadScript{"expect GameData == GameData", {}},
        BadScript{"call GameData.GetUnlockedLevels(\"x\")",
                  {"bad.scn:1: argument 1 of GameData.GetUnlockedLevels wants a whole number, got "
                   "\"x\""}},
        BadScript{"set GameManager.CurrentLevel 2.5",
                  {"bad.scn:1: GameManager.CurrentLevel wants a whole number, got 2.5"}},
        BadScript{"set GameManager.isFirsttime 1",
                  {"bad.scn:1: GameManager.isFirsttime wants true or false, got 1"}},
        BadScript{"set GameManager.GameStatus null", {}},
        BadScript{"set GameData.position (1, 2, 3, 4)",
                  {"bad.scn:1: GameData.position wants a 3D vector, got (1, 2, 3, 4)"}},
        BadScript{"expect GameData.Coins < 2.5", {}},
        BadScript{"pref int Coins 2147483648",
                  {"bad.scn:1: pref int Coins: 2147483648 is outside the 32-bit range"}},
        BadScript{"pref int Coins -2147483648", {}},
        BadScript{"load-file no/such/scene.json",
                  {"bad.scn:1: load-file: no such file \"no/such/scene.json\""}},
        // Targets must be objects.
        BadScript{
            "move GameData.Coins 1 2 3",
            {"bad.scn:1: move needs an object or a component, and GameData.Coins is neither"}},
        BadScript{"move GameManager 1 2 3",
                  {"bad.scn:1: move needs an object or a component, and GameManager is neither"}},
        BadScript{"expect active Time",
                  {"bad.scn:1: expect active needs an object or a component, and Time is neither"}},
        // A blow of nothing is refused before it runs.
        BadScript{"damage /Enemy 0", {"bad.scn:1: damage needs an amount above 0, got 0"}},
        BadScript{"damage /Enemy -5", {"bad.scn:1: damage needs an amount above 0, got -5"}},
        // Several errors come in line order, parse errors among them.
        BadScript{"expect Nope == 1\nboot\nfrobnicate\nexpect GameData.Coinz == 1",
                  {"bad.scn:1: unknown type \"Nope\"", "bad.scn:3: unknown command \"frobnicate\"",
                   "bad.scn:4: GameData has no member \"Coinz\", did you mean \"Coins\" (the "
                   "player's stored coin balance; menus and levels add and spend through it)?"}}));

// ---- running scripts ------------------------------------------------------------------------

// Scripts written to a scratch folder, run with `pursuit run`'s runner; the output compared.
class RunnerTest : public ::testing::Test {
  protected:
    // The process id and the test name together keep tests apart when several processes run them
    // at the same time.
    RunnerTest() {
        dir_ = fs::temp_directory_path() /
               ("pursuit-runner-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so a folder left by a run that was cut short is
        // emptied first; a stale store.db in it would change what the scripts read.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Takes along what the runner itself put there, such as a named store or the copy of a damaged
    // one moved aside.
    ~RunnerTest() override { fs::remove_all(dir_); }

    // Writing a name again replaces the earlier text, which the table-driven tests rely on when
    // they reuse a.scn for each case. The stream is a temporary, so it is closed, and the file
    // complete, before the path is returned. The full path is handed back because the runner
    // prints it in front of its messages.
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path) << text;
        return path;
    }

    // The result of one run() call. The two streams are kept apart so that a warning about a store
    // cannot disturb the exact comparison of the script output.
    struct Run {
        // 0 when every script passed, 1 when a script failed or had errors that kept it from
        // running.
        int status;
        std::string out;
        std::string err;
    };
    // Builds a new Runner per call, so two calls in one test share nothing but the files on disk,
    // such as a store named in the options. Without options each script gets a temporary store of
    // its own.
    Run run(const std::vector<std::string>& files, RunOptions options = {}) {
        Runner runner(std::move(options));
        std::ostringstream out, err;
        const int status = runner.run(files, out, err);
        return {status, out.str(), err.str()};
    }

    // Scratch folder of the running test, made by the constructor and removed by the destructor;
    // scripts, scenes, stores and content folders go below it.
    fs::path dir_;
};

// 83886080 is the balance a store without saved coins gives, and several tests below use it as the
// sign of a fresh store. Printed values come before the "ok" line because that is written only
// once the script has ended.
TEST_F(RunnerTest, APassingScriptPrintsOkAndTheSummary) {
    const std::string a =
        write("a.scn", "expect GameData.Coins == 83886080\nprint GameManager.CurrentLevel\n");
    const Run r = run({a});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "GameManager.CurrentLevel = 1\nok " + a + "\n1 passed, 0 failed\n");
}

TEST_F(RunnerTest, AFailingCheckStopsItsScriptWithExpectedAndFound) {
    const std::string a =
        write("a.scn", "# coins\n\nexpect GameData.Coins == 500   # wrong\nprint GameData.Coins\n");
    const std::string b = write("b.scn", "expect GameData.Coins == 83886080\n");
    const Run r = run({a, b});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "FAIL " + a +
                         ":3: expect GameData.Coins == 500\n"
                         "  expected GameData.Coins == 500, found 83886080\n"
                         "ok " +
                         b +
                         "\n"
                         "1 passed, 1 failed\n");
}

// Each command is valid enough to be prepared and fails only when it is carried out, against the
// menu scene loaded on the line before it.
TEST_F(RunnerTest, RunTimeErrorsFailTheScriptWithAClearMessage) {
    struct Case {
        std::string line;
        std::string detail;
    };
    // The detail is the start of the message, up to where it stops being the same on every
    // machine: "load 7" ends before the part about the build table that follows. The 50ms wait
    // gives up after 3 frames, which is 0.05 s at 60 frames a second; a limit of 0ms runs no frame
    // and reports the value as it stands.
    const std::vector<Case> cases = {
        {"expect \"/Nope\".name == \"x\"", "no object /Nope in the loaded scenes"},
        {"expect \"/Canvas\".parent.name == \"x\"", "\"/Canvas\".parent is null"},
        {"expect \"/Canvas\".children.5.name == \"x\"",
         "\"/Canvas\".children has 2 item(s), no item 5"},
        {"expect /Canvas:GameData.name == \"x\"", "object /Canvas has no GameData component"},
        {"set Time.frameCount 3", "Time.frameCount is read-only"},
        {"set \"/Canvas\".active false", "GameObject.active is read-only"},
        {"expect GameData.Coins contains \"8\"",
         "expected GameData.Coins contains \"8\", found 83886080: contains looks in a text or a "
         "list, not int"},
        {"expect \"/Canvas\".position ~= 1",
         "expected \"/Canvas\".position ~= 1, found (0, 0, 0): ~= compares two numbers or two "
         "vectors of one size, not 3D vector and float"},
        {"expect inactive /Canvas", "expected /Canvas inactive, found active"},
        {"expect active /Canvas/Panel/Button",
         "expected /Canvas/Panel/Button active, found inactive (itself active, under an inactive "
         "parent)"},
        {"expect \"/Canvas/Title\".parent == /Store",
         "expected \"/Canvas/Title\".parent == /Store, found /Canvas (/Store is /Store)"},
        {"expect log \"hello\"", "expected a log line containing \"hello\", found none among 0 "
                                 "line(s) since the last clear"},
        {"expect scene 2", "expected scene 2, found scene -1 \"RunnerMenu\""},
        {"load 7", "scene 7 is missing: the build table"},
        {"wait-until Time.frameCount >= 100 within 50ms",
         "expected Time.frameCount >= 100 within 0.05s, found 3 after 3 frame(s)"},
        {"wait-until GameManager.GameStatus == \"Loose\" within 0ms",
         "expected GameManager.GameStatus == \"Loose\" within 0s, found null after 0 frame(s)"},
        // A member known only at run time lists the near names too.
        {"expect /Store:GameData.coins == 1",
         "GameData has no member \"coins\", did you mean \"Coins\" (the player's stored coin "
         "balance; menus and levels add and spend through it)?"},
        // Values of different kinds are named.
        {"expect GameManager.CurrentLevel == \"1\"",
         "expected GameManager.CurrentLevel == \"1\" (text), found 1 (number)"},
        {"wait-until GameManager.CurrentLevel == true within 0ms",
         "expected GameManager.CurrentLevel == true (bool) within 0s, found 1 (number) after 0 "
         "frame(s)"},
        {"expect \"/Canvas/Title\".name > 3",
         "expected \"/Canvas/Title\".name > 3, found \"Title\": > compares numbers (or texts "
         "holding one), not text"},
        {"expect missing /Canvas/Title", "expected no object at \"/Canvas/Title\", found an "
                                         "active object there"},
        {"expect sound click 2", "expected sound \"click\" played 2 time(s), found no such play "
                                 "since the last clear"},
        {"play 4 1", "there is no chapter 4: chapters are 0 to 3"},
        {"play 0 11", "chapter 0 has levels 1 to 10, not 11"},
        {"play 3 0", "chapter 3 has levels 1 to 2, not 0"},
    };
    for (const Case& c : cases) {
        const std::string a =
            write("a.scn", "load-file " + menuScene + "\n" + c.line + "\nprint Time.frameCount\n");
        const Run r = run({a});
        EXPECT_EQ(r.status, 1) << c.line;
        const std::string failLine = "FAIL " + a + ":2: " + c.line + "\n  " + c.detail;
        // Only the beginning is compared, since the rest of the detail and the summary follow it.
        EXPECT_EQ(r.out.substr(0, failLine.size()), failLine) << r.out;
        // The search text ends in " =", as the output of print does. The echoed case
        // "Time.frameCount >= 100" does not match it, because its space is followed by ">".
        EXPECT_EQ(r.out.find("Time.frameCount ="), std::string::npos)
            << "ran past the failure: " << c.line;
    }
}

// A scene may hold two objects of one name; a script's path that names both is an error at
// its line, whichever command wrote it, never the first of the two.
TEST_F(RunnerTest, APathNamingTwoObjectsFailsTheScriptWhereItIsWritten) {
    // Two root objects share the name Twin, and only the first has a child Kid. "/Twin" therefore
    // fits both, while "/Twin/Kid" fits just one.
    const std::string scene = write("twins.json", R"({ "name": "Twins", "objects": [
            { "name": "Twin", "children": [ { "name": "Kid" } ] }, { "name": "Twin" } ] })");
    struct Case {
        std::string line;
        std::string detail;
    };
    // "expect missing" is here because two matches could be mistaken for an answer to its
    // question; it has to report the ambiguity like the other command, though with the path in
    // quotes.
    const std::vector<Case> cases = {
        {"expect \"/Twin\".name == \"Twin\"",
         "/Twin is ambiguous: 2 objects named \"Twin\" under \"/\""},
        {"expect missing /Twin", "\"/Twin\" is ambiguous: 2 objects named \"Twin\" under \"/\""},
    };
    for (const Case& c : cases) {
        const std::string a = write("a.scn", "load-file " + scene + "\n" + c.line + "\n");
        const Run r = run({a});
        EXPECT_EQ(r.status, 1) << c.line;
        // The closing line break is part of the comparison, so here the detail must end exactly
        // where the case says.
        const std::string failLine = "FAIL " + a + ":2: " + c.line + "\n  " + c.detail + "\n";
        EXPECT_EQ(r.out.substr(0, failLine.size()), failLine) << r.out;
    }
    // Only one of them has the rest of the path: that one.
    const std::string b =
        write("b.scn", "load-file " + scene + "\nexpect \"/Twin/Kid\".name == \"Kid\"\n");
    EXPECT_EQ(run({b}).status, 0);
}

// A query of 10^5 members is followed once, member by member, and what is printed of it
// (or said about it) stays short.
TEST_F(RunnerTest, AVeryLongQueryRunsAndIsShownShort) {
    // The quoted root is 9 characters long, quotes included; the second half of the test cuts it
    // off by that number.
    std::string walk = "\"/Canvas\"";
    // Each round adds three members, "children", "0" and "parent", and leads back to the Canvas.
    // 33,334 rounds make 100,002 members, and the final ".name" must still give "Canvas".
    for (int i = 0; i < 33'334; ++i)
        walk += ".children.0.parent";
    const std::string a = write("a.scn", "load-file " + menuScene + "\nprint " + walk + ".name\n");
    const Run r = run({a});
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 400);
    const std::string printed = r.out.substr(0, r.out.find('\n'));
    // The query is over 600,000 characters long, so a limit of 200 shows that it was shortened.
    // The two checks after it make sure that its start and the value at the end survive.
    EXPECT_LT(printed.size(), 200u) << printed;
    EXPECT_EQ(printed.rfind("\"/Canvas\".children.0.parent", 0), 0u) << printed;
    // 11 is the length of the expected ending: three characters for the equals sign with its
    // spaces, and eight for Canvas in quotes.
    EXPECT_EQ(printed.substr(printed.size() - 11), " = \"Canvas\"") << printed;

    // substr(9) drops the quoted root and hangs the whole chain on an int, so the first member
    // after Coins is already wrong. The error has to name that member without repeating the chain;
    // the 400 characters allowed also cover the script's path and the summary.
    const Run bad = run({write("b.scn", "print GameData.Coins" + walk.substr(9) + "\n")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_LT(bad.out.size(), 400u) << bad.out.substr(0, 400);
    EXPECT_NE(bad.out.find("GameData.Coins is an int: it has no member \"children\""),
              std::string::npos)
        << bad.out.substr(0, 400);
}

// good.scn comes first, yet its print is missing from the expected output: all scripts are
// prepared before the first one runs. The summary counts only the script with errors, so the good
// one is neither passed nor failed.
TEST_F(RunnerTest, BindErrorsAreListedAndNothingRuns) {
    const std::string good = write("good.scn", "print GameData.Coins\n");
    const std::string bad = write("bad.scn", "print GameData.Coins\nexpect GameData.Coinz == 1\n");
    const Run r = run({good, bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              bad + ":2: GameData has no member \"Coinz\", did you mean \"Coins\" (the player's "
                    "stored coin balance; menus and levels add and spend through it)?\n"
                    "nothing was run: 1 script(s) have errors\n"
                    "0 passed, 1 failed\n");
}

// The script prints times, object lists and a whole component, the kinds of output where a real
// clock or an address in memory would show as a difference between two runs.
TEST_F(RunnerTest, TwoRunsOfTheSameScriptsPrintTheSame) {
    const std::string a =
        write("a.scn", "load-file " + menuScene +
                           "\nscreen\nprint GameData\nprint \"/Canvas\".children\n"
                           "print Time.realtimeSinceStartup\nwait 1.5s\nprint Time.time\n"
                           "set GameData.Coins 9\nexpect GameData.Coins == 10\n");
    // Follows a script that fails, so the comparison also covers the move from a failed script to
    // the next one.
    const std::string b =
        write("b.scn", "seed 3\nclock 2026-05-01T10:00:00+01:00\nprint GameData.Coins\n");
    const Run first = run({a, b});
    const Run second = run({a, b});
    EXPECT_EQ(first.out, second.out);
    // The last line of a.scn fails on purpose: "found 9" proves that the script got to its end, so
    // the equal outputs are not just two early failures.
    EXPECT_NE(first.out.find("found 9"), std::string::npos) << first.out;
    // "pursuit-run-" begins the names of the temporary stores, and a name like that in the output
    // could differ from run to run.
    EXPECT_EQ(first.out.find("pursuit-run-"), std::string::npos)
        << "a temporary path leaked: " << first.out;
}

// a.scn stores a balance and the status of car 2, and b.scn must see neither: the coins are back
// at the fresh value and the key CarID_2 is absent.
TEST_F(RunnerTest, EachScriptGetsAFreshStoreThatIsRemovedAfter) {
    const std::string a = write(
        "a.scn", "set GameData.Coins 5\ncall GameData.SetCarStatus(2)\nexpect pref Coins == 5\n");
    const std::string b =
        write("b.scn", "expect GameData.Coins == 83886080\nexpect pref CarID_2 == absent\n");
    const Run r = run({a, b});
    EXPECT_EQ(r.status, 0) << r.out;
    // With the process id in it, the prefix leaves out stores of other processes running at the
    // same time. The fixture's own folder does not match either, since its name goes on with
    // "runner" where the prefix has "run-".
    const std::string prefix = "pursuit-run-" + std::to_string(::getpid()) + "-";
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_NE(entry.path().filename().string().rfind(prefix, 0), 0u)
            << "left behind: " << entry.path();
}

// b.scn is run twice in one call to show both the sharing and the order. a.scn stores 5, the first
// b.scn finds 5 and deletes the key, and the second one then finds the fresh 83886080 and fails.
TEST_F(RunnerTest, ANamedStoreIsSharedByEveryScriptAndKept) {
    const std::string store = (dir_ / "store.db").string();
    const std::string a = write("a.scn", "set GameData.Coins 5\n");
    const std::string b = write("b.scn", "expect GameData.Coins == 5\npref delete Coins\n");
    RunOptions options;
    options.prefsFile = store;
    const Run r = run({a, b, b}, options);
    EXPECT_EQ(r.out, "ok " + a + "\nok " + b + "\nFAIL " + b +
                         ":1: expect GameData.Coins == 5\n"
                         "  expected GameData.Coins == 5, found 83886080\n2 passed, 1 failed\n");
    // Unlike a temporary store, a store named by the caller must outlive the run.
    EXPECT_TRUE(fs::exists(store));
}

// The script passes with the fresh balance, so the run goes on with a new store. The report
// belongs on the error stream, leaving the script output as usual.
TEST_F(RunnerTest, ADamagedNamedStoreIsReportedAndMovedAside) {
    const std::string store =
        write("store.db", "this is not a database, but progress worth keeping");
    const std::string a = write("a.scn", "expect GameData.Coins == 83886080\n");
    RunOptions options;
    options.prefsFile = store;
    const Run r = run({a}, options);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(r.err.empty());
    // Looks at file names alone, not whole paths, and does not depend on how the copy is numbered.
    bool keptAside = false;
    for (const auto& entry : fs::directory_iterator(dir_))
        keptAside =
            keptAside || entry.path().filename().string().find("damaged") != std::string::npos;
    EXPECT_TRUE(keptAside);
}

TEST_F(RunnerTest, RestartKeepsTheStoreAndTheClockButStartsTheStateAfresh) {
    const std::string a =
        write("a.scn",
              "load-file " + menuScene +
                  "\nset GameManager.CurrentLevel 5\nset GameManager.currentChapter 3\n"
                  "call GameData.SetCarStatus(1)\nwait 1s\nrestart\n"
                  "expect GameManager.CurrentLevel == 1\nexpect GameManager.currentChapter == 0\n"
                  "expect GameData.GetCarStatus(1) == 1\nexpect Time.frameCount == 0\n"
                  "expect GameData.name == \"Store\"\n");
    const Run r = run({a});
    // After a restart no scene is loaded: the last line finds no GameData.
    EXPECT_EQ(r.out, "FAIL " + a +
                         ":11: expect GameData.name == \"Store\"\n"
                         "  no GameData in the loaded scenes\n0 passed, 1 failed\n");
}

// The key is absent at first although GameData.Coins would read 83886080, so that balance is a
// default and not a stored value. Absent can be printed and compared in both directions; the last
// line fails on purpose to fix the wording of the message. 0.25 has an exact float form, so it
// comes back unchanged.
TEST_F(RunnerTest, PrefQueriesSeeStoredValuesOrAbsent) {
    const std::string a = write(
        "a.scn",
        "expect pref Coins == absent\nset GameData.Coins 7\nexpect pref Coins == 7\n"
        "pref float MusicVolume 0.25\nexpect pref MusicVolume ~= 0.25\n"
        "pref string Last \"2026\"\nexpect pref Last == \"2026\"\nexpect pref Last != absent\n"
        "pref delete Coins\nexpect pref Coins == absent\nprint pref Coins\n"
        "expect pref Coins != absent\n");
    const Run r = run({a});
    EXPECT_EQ(r.out, "pref Coins = absent\nFAIL " + a +
                         ":12: expect pref Coins != absent\n"
                         "  expected pref Coins != absent, found absent\n0 passed, 1 failed\n");
}

// A wait is rounded up to whole frames: at 60 fps, 17ms is 1.02 frames and takes 2, and 10ms is
// 0.6 and takes 1.
TEST_F(RunnerTest, WaitRunsWholeFramesOfRealTime) {
    struct Case {
        int fps;
        const char* wait;
        int frames;
    };
    // Durations that fit exactly are the delicate ones: 100ms at 30 fps must stay 3 frames and 1s
    // at 7 fps must stay 7, where a tiny rounding error before rounding up would add one. 0ms must
    // run no frame at all.
    const std::vector<Case> cases = {
        {60, "1s", 60}, {60, "1.5s", 90}, {60, "10ms", 1},  {60, "17ms", 2}, {60, "0ms", 0},
        {30, "1s", 30}, {30, "100ms", 3}, {50, "0.02s", 1}, {7, "1s", 7},    {60, "60s", 3600},
    };
    for (const Case& c : cases) {
        const std::string a = write("a.scn", "fps " + std::to_string(c.fps) + "\nwait " + c.wait +
                                                 "\nprint Time.frameCount\n");
        const Run r = run({a});
        // The print is the only output before the "ok" line, so the first line is the frame count.
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
                  "Time.frameCount = " + std::to_string(c.frames))
            << c.fps << " fps, wait " << c.wait;
    }
}

// Waiting for exactly 7 works only if the condition is looked at after every single frame; a check
// made less often, or only at the time limit, would step past it.
TEST_F(RunnerTest, WaitUntilChecksAfterEachFrame) {
    const std::string a =
        write("a.scn", "wait-until Time.frameCount == 7 within 1s\nprint Time.frameCount\n"
                       "wait-until Time.frameCount >= 1 within 1s\nprint Time.frameCount\n");
    const Run r = run({a});
    // The first check comes after a frame, even when the value already holds.
    EXPECT_EQ(r.out,
              "Time.frameCount = 7\nTime.frameCount = 8\nok " + a + "\n1 passed, 0 failed\n");
}

TEST_F(RunnerTest, TheLogIsCheckedSinceTheLastClear) {
    // A log line has to be written from outside between preparing and running, which run() gives
    // no chance to do. The runner and the game are declared before the session that is built on
    // them, so they are destroyed after it.
    Runner runner;
    // Preferences kept in memory, so this test makes no store file.
    std::unique_ptr<app::GameApp> game = runner.newApp(engine::Prefs::inMemory());
    app::scenario::Session session(*game, runner.commands(), std::cout);
    const app::scenario::Script script =
        runner.prepare("expect log \"hello there\"\nclear\nexpect log \"hello\"\n", "log.scn");
    ASSERT_TRUE(script.errors.empty());
    // The line only contains the text looked for, which shows that the check is for a part and not
    // the whole line.
    game->log().info("well, hello there");
    EXPECT_TRUE(session.run(script.commands[0]).ok);
    EXPECT_TRUE(session.run(script.commands[1]).ok);
    // The earlier log line also contains "hello", so this check could pass only if clear had no
    // effect; the message counts 0 lines for the same reason.
    const app::scenario::Outcome after = session.run(script.commands[2]);
    EXPECT_FALSE(after.ok);
    EXPECT_EQ(after.detail, "expected a log line containing \"hello\", found none among 0 line(s) "
                            "since the last clear");
}

// The build table exists and is valid but lists no scene, so boot has no scene 0 to load.
TEST_F(RunnerTest, BootWithoutASceneZeroNamesTheMissingIndex) {
    fs::create_directories(dir_ / "content");
    std::ofstream(dir_ / "content" / "build.json") << "{ \"scenes\": [] }";
    const std::string a = write("a.scn", "boot\n");
    RunOptions options;
    options.contentRoot = dir_ / "content";
    const Run r = run({a}, options);
    EXPECT_EQ(r.status, 1);
    // The message gives the table's location in parentheses, so it is checked in two pieces,
    // before and after that part.
    EXPECT_NE(r.out.find("FAIL " + a + ":1: boot\n  scene 0 is missing: the build table ("),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(") has 0 scene(s)\n"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, ScenesLoadedFromFilesReplaceEachOther) {
    const std::string a =
        write("a.scn", "load-file " + menuScene + "\nscreen\nload-file " + levelScene +
                           "\nscreen\nexpect active /Player\nexpect GameData.name == \"Store\"\n");
    const Run r = run({a});
    EXPECT_EQ(r.out, "[scene -1 \"RunnerMenu\"]\n(nothing on screen)\n"
                     "[scene -1 \"RunnerLevel\"]\n(nothing on screen)\n"
                     "FAIL " +
                         a +
                         ":6: expect GameData.name == \"Store\"\n"
                         "  no GameData in the loaded scenes\n0 passed, 1 failed\n");
}

} // namespace

namespace {

// A touch control shows on the screen like a button; pressing it says how to reach it.
TEST_F(RunnerTest, PressingATouchControlNamesTheCommandThatHoldsIt) {
    const std::string a = write("a.scn", "pref int ConsentAccepted 1\nplay 2 2\npress OK\n"
                                         "frames 2\npress fire\n");
    const Run r = run({a});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("FAIL " + a +
                         ":5: press fire\n  \"Fire\" is a touch control, held "
                         "rather than clicked: touch button \"Fire\" down (and up)\n"),
              std::string::npos)
        << r.out;
}

} // namespace

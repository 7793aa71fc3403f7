/*
 * Types command lines into the game's console and searches what it prints for exact pieces of
 * text. session() carries the main path: it builds a fresh game on an empty in-memory store, runs
 * the console to the end of the typed input and returns the whole output, so a test judges the
 * text after the game is gone. A test that must look into the store afterwards builds the console
 * itself. Fixtures written to the temporary directory carry the process id in their names, so test
 * programs running side by side do not share them.
 */
#include "app/Console.h"
#include "app/scenario/Runner.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The explicit std::string makes + join text; two plain string literals cannot be added.
const std::string menuScene = std::string(PURSUIT_TEST_DATA) + "/scenes/runner_menu.json";

// The console on a fixed clock and an in-memory store, fed typed lines.
std::string session(const std::string& typed,
                    const std::filesystem::path& content = PURSUIT_CONTENT_DIR) {
    app::scenario::RunOptions options;
    options.contentRoot = content;
    const app::scenario::Runner runner(options);
    // Each session gets its own store, so coins or unlocked levels set in one test do not reach
    // the next.
    std::unique_ptr<app::GameApp> game = runner.newApp(engine::Prefs::inMemory());
    const app::scenario::CommandTable commands = app::scenario::standardCommands();
    std::istringstream in(typed);
    std::ostringstream out;
    // The console is handed the game, the commands and both streams, so it is declared last:
    // locals are destroyed in reverse order and the console goes first.
    app::Console console(*game, commands, in, out);
    // Zero is expected even from sessions whose lines fail: a FAIL is text in the output, not the
    // console's result. It has to be EXPECT, as gtest's ASSERT macros return nothing and do not
    // compile in a function that returns a string.
    EXPECT_EQ(console.run(), 0);
    return out.str();
}

// An empty scene list leaves index 0 without a scene. The console must report that and still offer
// its prompt.
TEST(Console, BootsSceneZeroOrSaysWhichIndexIsMissing) {
    const std::filesystem::path content =
        std::filesystem::temp_directory_path() / ("pursuit-console-" + std::to_string(::getpid()));
    std::filesystem::create_directories(content);
    // The unnamed stream closes at the end of this statement, so the file is fully written before
    // the session reads it.
    std::ofstream(content / "build.json") << "{ \"scenes\": [] }";
    // With nothing typed, input ends at the first prompt, which is why the output checked below
    // has a bare "> " followed by a line break.
    const std::string out = session("", content);
    std::filesystem::remove_all(content);
    EXPECT_NE(out.find("cannot boot: scene 0 is missing: the build table ("), std::string::npos)
        << out;
    EXPECT_NE(out.find("[no scene loaded]\n(nothing on screen)\n> \n"), std::string::npos) << out;
}

TEST(Console, RunsCommandsShowsTheScreenAndGoesOnAfterErrors) {
    const std::string out = session("load-file " + menuScene +
                                    "\n"
                                    "expect GameData.Coins == 5\n"
                                    "frobnicate\n"
                                    "expect GameData.Coinz == 5\n"
                                    "press Play\n"
                                    "set GameData.Coins 5\n"
                                    "expect GameData.Coins == 5\n"
                                    "print GameData.Coins\n"
                                    "quit\n"
                                    "print GameData.Coins\n");
    // The screen as printed after a command. A scene loaded from a file shows -1 in place of a
    // build index.
    const std::string screen = "[scene -1 \"RunnerMenu\"]\n(nothing on screen)\n";
    // A check that ran and failed is followed by the screen; the two input errors below go
    // straight back to the prompt.
    EXPECT_NE(out.find("> " + screen +
                       "> FAIL expect GameData.Coins == 5\n"
                       "  expected GameData.Coins == 5, found 83886080\n" +
                       screen),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("> input:3: unknown command \"frobnicate\"\n> "), std::string::npos) << out;
    EXPECT_NE(
        out.find("> input:4: GameData has no member \"Coinz\", did you mean \"Coins\" (the "
                 "player's stored coin balance; menus and levels add and spend through it)?\n> "),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("> FAIL press Play\n  no button \"Play\" in the loaded scenes (screen lists "
                       "what shows)\n" +
                       screen + "> "),
              std::string::npos)
        << out;
    // The ok answers the second expect, after set has changed the balance. This match also gives
    // the last check its force: comparing the first and last find would hold too if the text were
    // missing altogether. The expect lines do not count there, since "== 5" does not contain " =
    // 5".
    EXPECT_NE(out.find("> ok\n" + screen + "> GameData.Coins = 5\n" + screen + "> "),
              std::string::npos)
        << out;
    // Nothing after quit runs.
    EXPECT_EQ(out.find("GameData.Coins = 5"), out.rfind("GameData.Coins = 5"));
}

TEST(Console, QuitCommitsTheStore) {
    const app::scenario::Runner runner;
    engine::Prefs prefs = engine::Prefs::inMemory();
    std::unique_ptr<app::GameApp> game = runner.newApp(std::move(prefs));
    const app::scenario::CommandTable commands = app::scenario::standardCommands();
    // No quit is typed here: the end of the input ends the run, and the store must be committed
    // then as well.
    std::istringstream in("set GameData.Coins 77\n");
    std::ostringstream out;
    // The console is a temporary and is destroyed with this statement, while the game lives on for
    // the checks below.
    app::Console(*game, commands, in, out).run();
    EXPECT_EQ(game->prefs().getInt("Coins", 0), 77);
    // Reading 77 back does not show that it was committed; the count of pending writes does.
    EXPECT_EQ(game->prefs().pendingWrites(), 0u);
}

TEST(Console, HelpListsTheCommandsAndDetailsOne) {
    const std::string out = session("help\nhelp expect\nhelp nothing\n");
    EXPECT_NE(out.find("Commands (help NAME for one of them, with an example):\n"),
              std::string::npos);
    // The line break and two spaces in front tie the match to the start of a list entry, so the
    // same word inside another command's description does not count.
    for (const char* command : {"seed N", "boot:", "wait-until", "expect QUERY", "press", "quit:"})
        EXPECT_NE(out.find("\n  " + std::string(command)), std::string::npos) << command;
    EXPECT_NE(out.find("expect scene N"), std::string::npos);
    EXPECT_NE(out.find("no help for \"nothing\"; type help for the list of commands"),
              std::string::npos);
}

// The registry explains itself: help on a type lists its fields and operations with their help
// lines, print shows a component's with its values, and a near miss in a script names the
// member meant along with what it means.
TEST(Console, HelpPrintAndAMisspeltMemberShowTheRegisteredHelpTexts) {
    // The help lines come before play because they need no scene. print and the last expect name
    // an object in the level, so play 1 1 must come first.
    const std::string out =
        session("help CarController\nhelp CarController.DriveTo\nhelp CarController.nothing\n"
                "help GameManager.GameStatus\nplay 1 1\nprint /Cars/Car1:CarController\n"
                "expect /Cars/Car1:CarController.throttl == 0\n");
    // The help text of throttle is looked for in three places: in the type's field list (four
    // spaces), after # beside the printed value (two spaces), and in brackets in the suggestion
    // for "throttl". Rewording it where it is registered means changing all three here.
    for (const char* line :
         {"CarController (component)\n  fields:\n",
          "\n    throttle (float)  the pedal, -1 (full reverse) to 1 (full ahead)\n",
          "\n    speed (float, read only)  signed speed along the heading",
          "\n  operations:\n    DriveTo(Vector3)  drives for the point",
          "CarController has no member \"nothing\"",
          // A text that may be null is named so, not by its C++ type.
          "\n    GameStatus (string or null)  the level's status",
          "\n  throttle: 0  # the pedal, -1 (full reverse) to 1 (full ahead)\n",
          "did you mean \"throttle\" (the pedal, -1 (full reverse) to 1 (full ahead))?"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
}

// Ctrl-C (a SIGINT to the process) ends a running `frames` and the prompt goes on with the
// game as it was left.
TEST(Console, CtrlCStopsARunningFramesAndKeepsTheGame) {
    std::thread interrupter([] {
        // The signal has to land while frames is running: loading the scene and setting the coins
        // must fit in this half second, and ten million frames must outlast it. With no handler in
        // place, SIGINT by default ends the whole test program.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::kill(::getpid(), SIGINT);
    });
    const std::string out = session("load-file " + menuScene +
                                    "\nset GameData.Coins 4\nframes 10000000\n"
                                    "expect Time.frameCount > 1\nexpect GameData.Coins == 4\n");
    // Join before the first ASSERT: a failed ASSERT returns from the test, and destroying a thread
    // that is still joinable terminates the program.
    interrupter.join();
    const std::size_t stopped = out.find("> stopped by Ctrl-C after ");
    ASSERT_NE(stopped, std::string::npos) << out;
    EXPECT_EQ(out.find("FAIL"), std::string::npos) << out;
    // Both checks after it hold: time has passed and nothing was lost.
    const std::size_t first = out.find("> ok\n", stopped);
    // Must stop here on failure: npos + 1 wraps to 0, and the next search would start from the top
    // of the output instead of after the first ok.
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_NE(out.find("> ok\n", first + 1), std::string::npos) << out;
}

} // namespace

namespace {

// A fixture with a shown button, a hidden one and a store object, written for the test.
std::string buttonsScene() {
    // Object names and labels differ on purpose (Go reads "Get on", BikeExit reads "Get off"), so
    // a press by label cannot succeed through the object's name.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("pursuit-console-buttons-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({ "name": "Buttons", "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Go", "components": [ { "type": "Button" } ],
          "children": [ { "name": "Label", "components": [ { "type": "Text", "fields": { "text": "Get on" } } ] } ] },
        { "name": "BikeExit", "active": false, "components": [ { "type": "Button" } ],
          "children": [ { "name": "Label", "components": [ { "type": "Text", "fields": { "text": "Get off" } } ] } ] }
      ] },
      { "name": "Store", "position": [1, 2, 3], "components": [ { "type": "GameData" } ] }
    ] })";
    // The caller removes the file.
    return file.string();
}

// What a new player reaches for: the scene's objects, names, values and buttons by label.
TEST(Console, LsFindPrintAndPressByLabelShowTheWayAround) {
    const std::string scene = buttonsScene();
    const std::string out = session("load-file " + scene +
                                    "\nls\nls /Canvas\nls Canvas\nfind label\nfind gamedata\n"
                                    "find nothing-like-it\nprint /Store:GameData\n"
                                    "press Get on\npress Get off\npress get on\n"
                                    "print GameManager.level\n");
    std::filesystem::remove(scene);
    for (const char* line : {
             "> scene -1 \"Buttons\":\n  /Canvas  active  Canvas  (2 children)\n"
             "  /Store  active  GameData\n",
             ">   /Canvas  active  Canvas  (2 children)\n"
             "   /Canvas/Go  active  Button  (1 child)\n"
             "   /Canvas/BikeExit  inactive  Button  (1 child)\n> ",
             "> input:4: ls expects an object path starting with /, got \"Canvas\" (find WORD "
             "looks for names)\n",
             ">   /Canvas/Go/Label\n  /Canvas/BikeExit/Label  (inactive)\n> ",
             ">   /Store:GameData\n> ",
             "> nothing named like \"nothing-like-it\" in the loaded scenes\n> ",
             "> /Store:GameData = /Store:GameData\n",
             "\n  position: (1, 2, 3)\n",
             "\n  components: GameData\n",
             "> FAIL press Get off\n  the button \"Get off\" (/Canvas/BikeExit) is hidden: it "
             "cannot be pressed until it shows\n",
             "> input:12: GameManager has no member \"level\", did you mean \"CurrentLevel\" (the "
             "chosen "
             "level number, from 1; the next-level button raises it)?\n",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n---\n" << out;
    // Both presses of the shown button, by label and in another case, work.
    EXPECT_EQ(out.find("FAIL press Get on"), std::string::npos) << out;
    EXPECT_EQ(out.find("FAIL press get on"), std::string::npos) << out;
}

// Chapters are counted from 0 in commands and keys but from 1 in titles. UnlockedLevels_1 = 3
// therefore opens levels 1 to 3 of "Chapter 2": play 1 3 is unlocked and play 1 4 locked. Chapter
// 1 has no stored value and shows just its first level open.
TEST(Console, LevelsListsTheRosterAndPlayEntersALevel) {
    const std::string out = session("pref int UnlockedLevels_1 3\nlevels\nplay 1 2\n"
                                    "expect GameManager.currentChapter == 1\nplay 7 1\nplay 0 2\n");
    for (const char* line : {
             "`play` takes the chapter counted from 0 (Chapter 1 is `play 0 LEVEL`)",
             "Chapter 1 (play 0 LEVEL): 10 levels, 1 to 1 unlocked\n  play 0 1  unlocked  Bike, 1 "
             "stage: ",
             "Chapter 2 (play 1 LEVEL): 10 levels, 1 to 3 unlocked\n",
             "  play 1 3  unlocked  ",
             "  play 1 4  locked    ",
             "Free play (play 3 LEVEL): 2 levels, all unlocked\n  play 3 1  unlocked  free mode",
             "> [scene 6 \"Gameplay\"]",
             "> ok\n",
             "> FAIL play 7 1\n  there is no chapter 7: chapters are 0 to 3\n",
             // Level 2 opens on its intro: nothing to read or press until time passes.
             "[canvas Overlay]\n(nothing shown yet: time passes only with wait or frames, e.g. "
             "wait 2s)\n> ",
         })
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n---\n" << out;
}

// The diagnostic log lines stay out of the screens unless asked for; warnings always show.
TEST(Console, LogLinesShowOnlyAfterLogOn) {
    // The same kind of call is made before, during and after logging is on, with a different level
    // each time.
    const std::string out =
        session("load-file " + menuScene +
                "\ncall GameData.UnlockLevel(0, 2)\nlog on\ncall GameData.UnlockLevel(0, 3)\n"
                "log off\ncall GameData.UnlockLevel(0, 4)\nexpect log \"UnlockedLevels_0\"\n");
    EXPECT_NE(out.find("> log lines shown\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> log lines hidden (expect log still sees them)\n"), std::string::npos);
    const std::size_t on = out.find("> log lines shown\n");
    const std::size_t off = out.find("> log lines hidden");
    const std::size_t line = out.find("[info]");
    // Looks at the first [info] line: it must fall between the two switches, so one leaking out
    // before "log on" fails. Having no such line at all is accepted.
    EXPECT_TRUE(line == std::string::npos || (line > on && line < off)) << out;
}

TEST(Console, BootsTheFirstSceneOfTheContent) {
    const std::string out = session("load 1\n");
    // The start-up screen is printed before the first prompt, so it has no "> " in front; the
    // screen that answers load 1 does.
    EXPECT_NE(out.find("[scene 0 \"Startup\"]\n"), std::string::npos) << out;
    EXPECT_NE(out.find("> [scene 1 \"MainMenu\"]\n"), std::string::npos) << out;
}

} // namespace

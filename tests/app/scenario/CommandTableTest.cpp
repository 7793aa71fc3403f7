#include "app/GameApp.h"
#include "app/scenario/Binder.h"
#include "app/scenario/Commands.h"
#include "app/scenario/ScriptParser.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace app::scenario {
namespace {

// Every descriptor documents itself, and its example is a line of its own command that parses
// and, where this build can run it, binds.
TEST(CommandTable, EveryCommandHasAHelpLineAndAWorkingExample) {
    const CommandTable table = standardCommands();
    const Binder binder(GameApp::registry(), table);
    std::set<std::string> names;
    for (const CommandEntry& entry : table.entries()) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(names.insert(entry.name).second) << "a second descriptor of the same name";
        EXPECT_FALSE(entry.syntax.empty());
        EXPECT_FALSE(entry.summary.empty());
        EXPECT_EQ(entry.syntax.rfind(entry.name, 0), 0u) << "the help line starts with the name";
        ASSERT_TRUE(entry.parse);
        const ParseResult parsed = parseLine(entry.example, "example", 1, table);
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        ASSERT_EQ(parsed.commands.size(), 1u);
        EXPECT_EQ(parsed.commands[0].name, entry.name) << "the example is of another command";
        if (!entry.run) {
            EXPECT_FALSE(entry.needs.empty()) << "a command without a run says what it waits for";
        } else if (entry.name != "load-file") { // its file is taken from the current directory
            EXPECT_EQ(binder.bind(parsed.commands[0]), std::vector<std::string>{});
        }
        const std::string help = helpText(table, entry.name);
        EXPECT_NE(help.find(entry.syntax), std::string::npos) << help;
        EXPECT_NE(help.find(entry.example), std::string::npos) << help;
    }
}

// A later layer gives a command's run; until then the command fails to bind, naming what it
// waits for, and a script may not use the console's own commands.
TEST(CommandTable, ARunGivenLaterMakesTheCommandWork) {
    // The services' layer alone: the touch controls have not given their runs yet.
    CommandTable table;
    registerCoreCommands(table);
    registerServiceCommands(table);
    registerConsoleCommands(table);
    const ParseResult parsed = parseLine("touch button \"Fire\" down", "input", 3, table);
    ASSERT_EQ(parsed.commands.size(), 1u);
    EXPECT_EQ(Binder(GameApp::registry(), table).bind(parsed.commands[0]),
              std::vector<std::string>{
                  "input:3: \"touch button\" is not available yet: it needs the touch controls"});
    table.setRun("touch button", [](Session&, const Action&) { return Outcome::done(); });
    EXPECT_EQ(Binder(GameApp::registry(), table).bind(parsed.commands[0]),
              std::vector<std::string>{});
    EXPECT_EQ(parseScript("help\n", "x.scn", table).errors,
              std::vector<std::string>{"x.scn:1: help is for the console prompt, not scripts"});
}

TEST(CommandTable, HelpListsEverySectionAndEveryFormOfACommand) {
    const CommandTable table = standardCommands();
    const std::string all = helpText(table, "");
    for (const char* line :
         {"Set-up:\n", "Running (time passes only here):\n", "Acting:\n", "Checking:\n",
          "At the console:\n", "\n  seed N: ", "\n  damage TARGET N: ", "\n  quit: "})
        EXPECT_NE(all.find(line), std::string::npos) << line;
    const std::string expect = helpText(table, "expect");
    for (const char* form : {"expect QUERY OP VALUE", "expect scene N", "expect no sound NAME",
                             "expect missing PATH", "expect ads "})
        EXPECT_NE(expect.find(form), std::string::npos) << form;
    EXPECT_EQ(helpText(table, "nothing"),
              "no help for \"nothing\"; type help for the list of commands\n");
}

} // namespace
} // namespace app::scenario

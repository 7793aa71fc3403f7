// What reading a script may cost: arguments per call, and the arguments and list items of a
// whole script, refused with a message before they are read.
#include "app/scenario/ScriptParser.h"
#include "app/scenario/ScriptTerms.h"

#include <gtest/gtest.h>

#include <string>

namespace app::scenario {
namespace {

std::string callWith(std::size_t arguments) {
    std::string line = "print GameData.GetUnlockedLevels(";
    for (std::size_t i = 0; i < arguments; ++i)
        line += i ? ",1" : "1";
    return line + ")";
}

TEST(ScriptLimits, ACallTakesAtMostTheArgumentLimit) {
    // The binder says the operation takes one argument; the parser only bounds the reading.
    EXPECT_TRUE(parseScript(callWith(maxCallArguments), "a.scn").errors.empty());
    for (const std::size_t n : {maxCallArguments + 1, std::size_t{20'000}}) {
        const ParseResult r = parseScript(callWith(n), "a.scn");
        ASSERT_EQ(r.errors.size(), 1u) << n;
        EXPECT_NE(r.errors[0].find("more than 256 arguments in a call of GetUnlockedLevels"),
                  std::string::npos)
            << r.errors[0];
    }
}

// Lines each within the limits, together far beyond what a script needs: refused at the line
// that passes the bound, and nothing after it is read.
TEST(ScriptLimits, AScriptOfEndlessArgumentsIsRefusedWhereItPassesTheBound) {
    std::string line = "print GameData.GetUnlockedLevels(";
    for (int i = 0; i < 200; ++i)
        line += "(1,2,3,4),";
    line += "1)";
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += line + "\n";
    const ParseResult r = parseScript(text, "big.scn");
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors.back(), "big.scn:100: the script holds more than 100000 call arguments "
                               "and list items; split it");
    EXPECT_LE(r.errors.size(), 100u);
}

} // namespace
} // namespace app::scenario

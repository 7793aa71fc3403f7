/*
 * Checks that script errors stay short and printable whatever the input holds. The first test
 * calls quotedExcerpt directly. The second sends oversized lines through Runner::prepare, which
 * parses and binds, and one through parseScript alone. The last builds nested calls on both sides
 * of maxCallNesting and reads the parser's errors.
 */
#include "app/scenario/Excerpt.h"
#include "app/scenario/Runner.h"
#include "app/scenario/ScriptParser.h"
#include "app/scenario/ScriptTerms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::scenario {
namespace {

TEST(Excerpt, EscapesControlBytesAndBadUtf8AndKeepsGoodUtf8) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // The explicit length 8 keeps the string going past its embedded NUL, which would otherwise
    // end it after "a". Malformed sequences are expected escaped byte by byte.
    const std::vector<Case> cases{
        {"Coins", "\"Coins\""},
        {"a\"b\\c", R"("a\"b\\c")"},
        {std::string("a\0b\x1b[2J\x7f", 8), R"("a\x00b\x1B[2J\x7F")"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "\"caf\xC3\xA9 \xE2\x82\xAC\""}, // café €
        {"\xC3", R"("\xC3")"},                                        // cut short
        {"\xC0\xAF", R"("\xC0\xAF")"},                                // overlong
        {"\xED\xA0\x80", R"("\xED\xA0\x80")"},                        // a surrogate
        {"\xFF\xFE", R"("\xFF\xFE")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quotedExcerpt(c.text), c.shown) << c.shown;
    // The cut keeps the first 80 bytes and reports the full length, 200, inside the quotes.
    EXPECT_EQ(quotedExcerpt(std::string(200, 'x')),
              "\"" + std::string(80, 'x') + "... (200 bytes)\"");
}

// A huge or binary word gives a short, printable message naming its line, whether parsing
// or binding finds it.
TEST(Excerpt, ErrorsQuoteAShortPartOfHugeOrBinaryInput) {
    // Each line stays under the 1048576-byte line limit (the first is 7 + 1000000 + 5 = 1000012
    // bytes), so the error comes from its content, not its length.
    const std::vector<std::string> lines{
        "expect " + std::string(1'000'000, 'x') + " == 1",
        std::string(1'000'000, 'q'),
        "frames " + std::string(100'000, '\x01'),
        "call GameData.Op(" + std::string(500'000, 'y'),
        "expect GameData.Coins == " + std::string(300'000, '9') + "x",
    };
    const Runner runner;
    for (const std::string& line : lines) {
        const Script result = runner.prepare(line, "big.scn");
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_EQ(result.errors[0].rfind("big.scn:1: ", 0), 0u);
        EXPECT_LT(result.errors[0].size(), 450u) << result.errors[0].substr(0, 450);
        // The cast matters where char is signed: bytes from 0x80 up would compare as negative and
        // fail.
        for (const char c : result.errors[0])
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "a control byte in the message";
    }
    // A line of more than 1 MiB is refused as a whole, before it is read word by word.
    const ParseResult huge = parseScript("print " + std::string(5u << 20, 'z'), "big.scn");
    EXPECT_EQ(huge.errors, std::vector<std::string>{"big.scn:1: the line is 5242886 bytes long; "
                                                    "a line holds at most 1048576 bytes"});
}

TEST(ScriptNesting, CallsNestAsDeepAsTheLimitAndNoDeeper) {
    // A depth of 2 gives print GameData.GetUnlockedLevels(GameData.GetUnlockedLevels(1)).
    const auto nested = [](int depth) {
        std::string q;
        for (int i = 0; i < depth; ++i)
            q += "GameData.GetUnlockedLevels(";
        q += "1";
        q += std::string(static_cast<std::size_t>(depth), ')');
        return "print " + q;
    };
    EXPECT_TRUE(parseScript(nested(maxCallNesting), "n.scn").errors.empty());
    // One level too many, then far too many; even 5000 levels make only 140007 bytes, so the
    // nesting limit refuses them, not the line limit.
    for (const int depth : {maxCallNesting + 1, 5000}) {
        const ParseResult deep = parseScript(nested(depth), "n.scn");
        ASSERT_EQ(deep.errors.size(), 1u) << depth;
        EXPECT_NE(deep.errors[0].find("n.scn:1: print: bad query \"GameData.GetUnlockedLevels("),
                  std::string::npos);
        EXPECT_NE(deep.errors[0].find(": calls nested deeper than 64 levels"), std::string::npos)
            << deep.errors[0];
    }
}

} // namespace
} // namespace app::scenario

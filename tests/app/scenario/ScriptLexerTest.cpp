/*
 * Checks how one line of script text is cut into words before any command is recognised. Each test
 * hands a line to lexLine and looks at the result: the tokens, an error text that is empty on
 * success, and the offset where the command ends. A token carries its raw spelling, its decoded
 * text and a flag for a word that is one quoted string. The tests share no state and can run in
 * any order.
 */
#include "app/scenario/ScriptLexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app::scenario {
namespace {

// Collects the spelling as written, quotes and escapes included, so the tables can tell a quoted
// word from a bare one.
std::vector<std::string> raws(const LexedLine& lexed) {
    std::vector<std::string> out;
    for (const Token& token : lexed.tokens) {
        out.push_back(token.raw);
    }
    return out;
}

TEST(ScriptLexer, SplitsOnBlanksButKeepsStringsAndParenthesisedGroupsWhole) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    };
    // Blanks inside parentheses do not split: "(1, 2.5 , -3)" stays one word with its inner
    // spacing untouched. A quoted part does not end the word either, so "/Main
    // Menu/Title":Text.text is one word although its path holds a blank.
    const std::vector<Case> cases{
        {"frames 10", {"frames", "10"}},
        {"  \tframes\t 10  ", {"frames", "10"}},
        {R"(expect text /Canvas/Title "Be the dirty cop.")",
         {"expect", "text", "/Canvas/Title", R"("Be the dirty cop.")"}},
        {"expect /P:Transform.position ~= (1, 2.5 , -3)",
         {"expect", "/P:Transform.position", "~=", "(1, 2.5 , -3)"}},
        {R"(call Shop.Buy(2, "red car", Other.Get( 1 )))",
         {"call", R"(Shop.Buy(2, "red car", Other.Get( 1 )))"}},
        {R"(expect "/Main Menu/Title":Text.text == "a b")",
         {"expect", R"("/Main Menu/Title":Text.text)", "==", R"("a b")"}},
        {R"~(call X.Op(")"))~", {"call", R"~(X.Op(")"))~"}}, // a parenthesis in a string is text
        {"", {}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LexedLine lexed = lexLine(c.line);
        EXPECT_EQ(lexed.error, "");
        EXPECT_EQ(raws(lexed), c.words);
    }
}

TEST(ScriptLexer, DecodesAWordThatIsOneQuotedStringOnly) {
    const LexedLine lexed = lexLine(R"(a "x \"y\" \\ z" "" "/A B":T ab"c")");
    ASSERT_EQ(lexed.error, "");
    // The checks below index up to tokens[4], so a wrong count must stop the test here.
    ASSERT_EQ(lexed.tokens.size(), 5u);
    EXPECT_FALSE(lexed.tokens[0].quoted);
    EXPECT_TRUE(lexed.tokens[1].quoted);
    EXPECT_EQ(lexed.tokens[1].text, R"(x "y" \ z)");
    EXPECT_TRUE(lexed.tokens[2].quoted);
    // An empty quoted string is still a word, with the flag set and no text.
    EXPECT_EQ(lexed.tokens[2].text, "");
    // Quotes mixed with other characters stay as written, for the query reader.
    EXPECT_FALSE(lexed.tokens[3].quoted);
    EXPECT_EQ(lexed.tokens[3].text, R"("/A B":T)");
    EXPECT_FALSE(lexed.tokens[4].quoted);
}

TEST(ScriptLexer, ACommentStartsAtAHashOutsideStringsAndMarksTheCommandEnd) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
        // Offset just past the last word, or 0 when the line has none.
        std::size_t end;
    };
    // The end leaves out the blanks before the hash: "frames 10" is 9 characters with or without a
    // blank before the comment. In the "a # b" row, expect and log with their blanks take 11
    // characters and the quoted word 7, which gives 18.
    const std::vector<Case> cases{
        {"# a whole comment", {}, 0},
        {"   # indented", {}, 0},
        {"frames 10 # ten frames", {"frames", "10"}, 9},
        {"frames 10# glued", {"frames", "10"}, 9},
        {R"(expect log "a # b" # real)", {"expect", "log", R"("a # b")"}, 18},
        {"boot", {"boot"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const LexedLine lexed = lexLine(c.line);
        EXPECT_EQ(lexed.error, "");
        EXPECT_EQ(raws(lexed), c.words);
        EXPECT_EQ(lexed.end, c.end);
    }
}

TEST(ScriptLexer, RefusesBrokenStringsAndParentheses) {
    struct Case {
        std::string line;
        std::string error;
    };
    const std::vector<Case> cases{
        {R"(expect log "open)", "unterminated string"},
        {R"(expect log "ends in backslash\)", "unterminated string"},
        {R"(expect log "a\nb")", R"(unknown escape "\n" in a string, expected \" or \\)"},
        {R"(expect log "tab\t")", R"(unknown escape "\t" in a string, expected \" or \\)"},
        {"call X.Op(1, 2", R"(unclosed "(" in "X.Op(1, 2")"},
        {"call X.Op(1 # the comment swallows the )", R"(unclosed "(" in "X.Op(1")"},
        {"print a)b", R"~(unexpected ")" in "a)")~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lexLine(c.line).error, c.error);
    }
}

} // namespace
} // namespace app::scenario

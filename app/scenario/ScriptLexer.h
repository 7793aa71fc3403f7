#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of one scenario line. Words are separated by blanks (spaces, tabs); a `"..."`
// part keeps its blanks, and so does a parenthesised group, so `(1, 2, 3)` and
// `GameData.Op(1, "a b")` are one word each. `#` outside a string ends the line.
namespace app::scenario {

struct Token {
    std::string raw;     // as written, quotes and escapes kept
    std::string text;    // the decoded string when quoted, else the same as raw
    bool quoted = false; // the whole word is one double-quoted string
};

struct LexedLine {
    std::vector<Token> tokens;
    std::size_t end = 0; // where the command ends: the comment's `#`, or the line's length
    std::string error;   // empty when the line is well formed
    // Opening parentheses and commas outside strings: a bound on the call arguments and list
    // items the line holds, counted before any is read.
    std::size_t terms = 0;
};

LexedLine lexLine(std::string_view line);

// Reads the double-quoted string starting at text[pos] (which must be '"') and moves pos past
// its closing quote. Only `\"` and `\\` are escapes. On a bad escape or a missing closing
// quote returns nothing and says why in error.
std::optional<std::string> readQuoted(std::string_view text, std::size_t& pos, std::string& error);

inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// How a word is shown in an error message: quoted words as written, others in quotes.
std::string shown(const Token& token);

} // namespace app::scenario

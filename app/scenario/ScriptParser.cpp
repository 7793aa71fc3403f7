/*
 * Turns script text into commands and located error messages. parseScript cuts the text at
 * newlines and passes each line to parseInto, which checks its length, lexes it, charges its terms
 * to a budget shared by the whole script, lets parseTokens pick a descriptor from the command
 * table and parse the arguments, then appends a command or an error. A bad line does not stop the
 * ones after it; only a spent budget does. parseLine takes the same path for a single console
 * line.
 */
#include "app/scenario/ScriptParser.h"

#include "app/scenario/ArgReader.h"
#include "app/scenario/Commands.h"
#include "app/scenario/ScriptLexer.h"
#include "app/scenario/Suggest.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace app::scenario {

namespace {

std::vector<std::string_view> wordsOf(std::string_view name) {
    std::vector<std::string_view> out;
    while (!name.empty()) {
        const std::size_t end = name.find(' ');
        out.push_back(name.substr(0, end));
        if (end == std::string_view::npos)
            break;
        name.remove_prefix(end + 1);
    }
    return out;
}

// How many of the line's leading bare words a descriptor's name shares.
std::size_t sharedWords(const std::vector<Token>& tokens,
                        const std::vector<std::string_view>& name) {
    // `expect no bogus` against `expect no sound` gives 2. A quoted word ends the match even if
    // its text is the same.
    std::size_t n = 0;
    while (n < name.size() && n < tokens.size() && !tokens[n].quoted && tokens[n].raw == name[n])
        ++n;
    return n;
}

// Without an action, error says why; name is filled only once a descriptor has been chosen.
struct Parsed {
    std::optional<Action> action;
    std::string name;
    std::string error;
    bool consoleOnly = false;
};

// The descriptor with the longest name the line starts with. When the line starts like a
// longer name but goes on otherwise ("expect no bogus"), the words that may follow are named.
Parsed parseTokens(const std::vector<Token>& tokens, const CommandTable& table) {
    const Token& first = tokens.front();
    if (first.quoted)
        return {std::nullopt, {}, "a command starts with a bare word, got " + shown(first)};
    const CommandEntry* best = nullptr;
    std::size_t bestWords = 0;
    std::size_t partial = 0;
    for (const CommandEntry& entry : table.entries()) {
        const std::vector<std::string_view> words = wordsOf(entry.name);
        const std::size_t n = sharedWords(tokens, words);
        if (n == words.size() && n > bestWords) {
            best = &entry;
            bestWords = n;
        } else if (n < words.size()) {
            partial = std::max(partial, n);
        }
    }
    // With `expect` and `expect no sound` in the table, `expect no bogus` has bestWords 1 and
    // partial 2, so it stops here instead of handing `no` to `expect` as an argument. `expect Car`
    // has 1 and 1 and goes on to `expect`.
    if (partial > bestWords) {
        std::vector<std::string_view> next;
        std::string prefix;
        for (const CommandEntry& entry : table.entries()) {
            const std::vector<std::string_view> words = wordsOf(entry.name);
            if (words.size() > partial && sharedWords(tokens, words) == partial &&
                std::find(next.begin(), next.end(), words[partial]) == next.end())
                next.push_back(words[partial]);
        }
        for (std::size_t i = 0; i < partial; ++i)
            prefix += (i > 0 ? " " : "") + tokens[i].raw;
        // The reader starts at the first word that did not match, or past the last one when the
        // line stops short, as `expect no` does.
        ArgReader reader(tokens, partial, prefix);
        reader.expected(alternatives(next));
        return {std::nullopt, {}, reader.error()};
    }
    if (!best) {
        std::vector<std::string_view> names;
        for (const CommandEntry& entry : table.entries()) {
            // Only first words are offered, each once, since several names can share one. An
            // entry's name must not be empty, or front() has nothing to return.
            const std::string_view word = wordsOf(entry.name).front();
            if (std::find(names.begin(), names.end(), word) == names.end())
                names.push_back(word);
        }
        return {
            std::nullopt, {}, "unknown command " + shown(first) + didYouMean(first.text, names, 3)};
    }
    ArgReader reader(tokens, bestWords, best->name);
    std::optional<Action> action = best->parse(reader);
    return {std::move(action), best->name, reader.error(), best->consoleOnly};
}

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

std::string located(const std::string& file, int lineNo, const std::string& message) {
    return file + ':' + std::to_string(lineNo) + ": " + message;
}

// Far more than any command needs, and bounds on what reading a script may cost: a line's
// bytes, and the call arguments and list items of the whole script (each read is a few
// hundred bytes of memory, so a script of nothing but commas would otherwise take hundreds of
// times its size).
constexpr std::size_t longestLine = 1u << 20;
constexpr std::size_t mostScriptTerms = 100'000;

// One instance serves a whole script, so the terms of many short lines add up; spent tells
// parseScript to stop reading.
struct ScriptBudget {
    std::size_t terms = 0;
    bool spent = false;
};

void parseInto(std::string_view line, const std::string& file, int lineNo, bool console,
               const CommandTable& table, ParseResult& out, ScriptBudget& budget) {
    if (line.size() > longestLine) {
        out.errors.push_back(located(file, lineNo,
                                     "the line is " + std::to_string(line.size()) +
                                         " bytes long; a line holds at most " +
                                         std::to_string(longestLine) + " bytes"));
        return;
    }
    const LexedLine lexed = lexLine(line);
    budget.terms += lexed.terms;
    // Tested ahead of the lexer's error, so malformed lines are charged too. Exactly 100000 terms
    // still pass.
    if (budget.terms > mostScriptTerms) {
        out.errors.push_back(located(file, lineNo,
                                     "the script holds more than " +
                                         std::to_string(mostScriptTerms) +
                                         " call arguments and list items; split it"));
        budget.spent = true;
        return;
    }
    if (!lexed.error.empty()) {
        out.errors.push_back(located(file, lineNo, lexed.error));
        return;
    }
    if (lexed.tokens.empty())
        return;
    Parsed parsed = parseTokens(lexed.tokens, table);
    if (!parsed.action) {
        out.errors.push_back(located(file, lineNo, parsed.error));
        return;
    }
    // Comes after parsing, so a console command with bad arguments reports those first, even in a
    // script.
    if (!console && parsed.consoleOnly) {
        out.errors.push_back(
            located(file, lineNo, parsed.name + " is for the console prompt, not scripts"));
        return;
    }
    // lexed.end counts from the start of the untrimmed line, so the tail is cut before the left
    // side is trimmed: `  seed 5 # x` becomes `seed 5`.
    out.commands.push_back(Command{std::move(parsed.name), file, lineNo,
                                   std::string(trimLeft(line.substr(0, lexed.end))),
                                   std::move(*parsed.action)});
}

} // namespace

ParseResult parseScript(std::string_view text, std::string file, const CommandTable& table) {
    ParseResult out;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first word and keep it from matching a
    // command or a `#`.
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark)
        text.remove_prefix(byteOrderMark.size());
    int lineNo = 1;
    ScriptBudget budget;
    while (!text.empty() && !budget.spent) {
        const std::size_t end = text.find('\n');
        parseInto(text.substr(0, end), file, lineNo, false, table, out, budget);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
        ++lineNo;
    }
    return out;
}

// Each call gets its own budget, so the term limit applies per console line, and console-only
// commands are accepted. lineNo goes into the error or the command as given.
ParseResult parseLine(std::string_view line, std::string file, int lineNo,
                      const CommandTable& table) {
    ParseResult out;
    ScriptBudget budget;
    parseInto(line, file, lineNo, true, table, out, budget);
    return out;
}

} // namespace app::scenario

/*
 * Reads one command's words from left to right through a shared position, turning them into
 * numbers, texts, queries, operands and comparisons. The typed readers return nothing when a word
 * does not fit, and the message goes through fail(), which keeps the first one, so a parse can
 * stop at the first empty result and still have the right error. Words matched as keywords or
 * choices are added to the name that opens later messages. check() chains the query, comparison
 * and operand readers, and done() closes a parse by refusing leftover words.
 */
#include "app/scenario/ArgReader.h"

#include "app/scenario/ScriptTerms.h"

#include <array>
#include <utility>

namespace app::scenario {

namespace {

const char* const comparisonList = "==, !=, <, <=, >, >=, ~= or contains";

std::optional<Comparison> comparisonFrom(const Token& token) {
    static constexpr std::array<std::pair<std::string_view, Comparison>, 8> table{{
        {"==", Comparison::Equal},
        {"!=", Comparison::NotEqual},
        {"<", Comparison::Less},
        {"<=", Comparison::LessEqual},
        {">", Comparison::Greater},
        {">=", Comparison::GreaterEqual},
        {"~=", Comparison::Near},
        {"contains", Comparison::Contains},
    }};
    // A quoted word is text even when it spells an operator, so "==" in quotes is not a
    // comparison.
    if (token.quoted)
        return std::nullopt;
    for (const auto& [text, op] : table)
        if (token.raw == text)
            return op;
    return std::nullopt;
}

} // namespace

// For three options, the second gets ", " before it and the third " or "; a single option stands
// alone and an empty list gives an empty text.
std::string alternatives(const std::vector<std::string_view>& options) {
    std::string out;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i > 0)
            out += (i + 1 == options.size()) ? " or " : ", ";
        out += options[i];
    }
    return out;
}

// A mismatch consumes nothing and records no error, so a parse can go on to try another word.
bool ArgReader::keyword(std::string_view word) {
    if (!peekIs(word))
        return false;
    ++pos_;
    name_ += ' ';
    name_ += word;
    return true;
}

// Uses each token's text rather than its raw spelling, and gives an empty text, not a failure,
// when no word is left.
std::string ArgReader::rest() {
    std::string out;
    while (!atEnd()) {
        if (!out.empty())
            out += ' ';
        out += take().text;
    }
    return out;
}

std::optional<Action> ArgReader::done(Action action) {
    if (!atEnd())
        return fail(name_ + ": unexpected argument " + shown(peek()));
    return action;
}

// The result is the index within `options`, so the caller's handling must follow the order of its
// list.
std::optional<std::size_t> ArgReader::choose(std::initializer_list<std::string_view> options) {
    if (!atEnd() && !peek().quoted) {
        std::size_t i = 0;
        for (const std::string_view option : options) {
            if (peek().raw == option) {
                name_ += ' ';
                name_ += option;
                ++pos_;
                return i;
            }
            ++i;
        }
    }
    // The position has not moved on this path, so the message can quote the word that did not
    // match.
    return expected<std::size_t>(alternatives(std::vector<std::string_view>(options)));
}

// `max` is inclusive; smallWhole() passes the largest int here, which is what makes its narrowing
// cast lossless.
std::optional<std::uint64_t> ArgReader::whole(std::string_view what, std::uint64_t max) {
    if (!atEnd() && !peek().quoted) {
        const std::optional<std::uint64_t> n = parseWhole(peek().raw);
        if (n && *n <= max) {
            ++pos_;
            return n;
        }
    }
    return expected<std::uint64_t>(what);
}

std::optional<double> ArgReader::number(std::string_view what) {
    if (!atEnd() && !peek().quoted) {
        const std::optional<double> n = parseNumber(peek().raw);
        if (n) {
            ++pos_;
            return n;
        }
    }
    return expected<double>(what);
}

std::optional<double> ArgReader::duration(std::string_view what) {
    if (!atEnd() && !peek().quoted) {
        const std::optional<double> d = parseDuration(peek().raw);
        if (d) {
            ++pos_;
            return d;
        }
    }
    return expected<double>(what);
}

std::optional<std::string> ArgReader::text(std::string_view what) {
    // Quoted words pass whatever they contain; a bare one such as ab"c" is refused because of the
    // quote inside it.
    if (!atEnd() && (peek().quoted || peek().raw.find('"') == std::string::npos))
        return t_[pos_++].text;
    return expected<std::string>(what);
}

std::optional<Query> ArgReader::target(std::string_view what) {
    if (atEnd())
        return expected<Query>(what);
    const Token& token = t_[pos_++];
    std::string detail;
    // Parses the raw spelling, because quotes are part of how a query is written.
    std::optional<Query> q = readQuery(token.raw, detail);
    if (!q)
        return fail<Query>(name_ + ": bad target " + shown(token) + ": " + detail);
    return q;
}

std::optional<Query> ArgReader::query(std::string_view what) {
    if (atEnd())
        return expected<Query>(what);
    // Only a bare pref starts the two-word form; a quoted "pref" goes on to readQuery as one word.
    if (peekIs("pref")) {
        ++pos_;
        if (atEnd())
            return fail<Query>(name_ + ": pref expects a key");
        Query q;
        q.root = Query::Root::Pref;
        q.name = t_[pos_++].text;
        return q;
    }
    const Token& token = t_[pos_++];
    std::string detail;
    std::optional<Query> q = readQuery(token.raw, detail);
    if (!q)
        return fail<Query>(name_ + ": bad query " + shown(token) + ": " + detail);
    return q;
}

std::optional<Operand> ArgReader::operand() {
    // The message looks back one word, so at least one must have been consumed before this call.
    if (atEnd())
        return fail<Operand>(name_ + ": missing value after " + shown(t_[pos_ - 1]));
    if (peekIs("pref")) {
        std::optional<Query> q = query("a value");
        return q ? std::optional<Operand>(Operand{std::move(*q)}) : std::nullopt;
    }
    const Token& token = t_[pos_++];
    std::string detail;
    std::optional<Operand> op = readOperand(token.raw, detail);
    if (!op)
        return fail<Operand>(name_ + ": bad value " + shown(token) + ": " + detail);
    return op;
}

std::optional<Comparison> ArgReader::comparison(const Query& left) {
    if (atEnd())
        return fail<Comparison>(name_ + ": missing comparison after \"" + describe(left) +
                                "\", expected " + comparisonList);
    const std::optional<Comparison> op = comparisonFrom(peek());
    if (!op)
        return fail<Comparison>(name_ + ": unknown comparison " + shown(peek()) + ", expected " +
                                comparisonList);
    ++pos_;
    return op;
}

std::optional<ArgReader::Check> ArgReader::check(std::string_view what) {
    std::optional<Query> q = query(what);
    if (!q)
        return std::nullopt;
    const std::optional<Comparison> op = comparison(*q);
    if (!op)
        return std::nullopt;
    std::optional<Operand> value = operand();
    if (!value)
        return std::nullopt;
    // The query is moved only now, because comparison() needed it intact for its message.
    return Check{std::move(*q), *op, std::move(*value)};
}

} // namespace app::scenario

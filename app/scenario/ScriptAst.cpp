/*
 * Turns parsed scenario values back into script text for failure messages, `print` and the
 * console. The `describe` overloads call one another: an operand passes on to its literal or
 * query, and a query describes the operands inside its call segments, so nested calls print to
 * whatever depth they have. Quoting is chosen here as well: a pref key or an object path stays
 * bare only while the lexer and the path syntax would read it back unchanged, and `quoteText`
 * covers the rest.
 */
#include "app/scenario/ScriptAst.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace app::scenario {

namespace {

// Merges several lambdas into one callable so that `std::visit` picks one by the type held. A new
// alternative in `Literal` without a matching lambda normally stops the build.
template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

bool isPlainChar(char c) {
    switch (c) {
    case ' ':
    case '\t':
    case '\r':
    case '\n':
    case '\f':
    case '\v':
    case '"':
    case '#':
    case '(':
    case ')':
    case ',':
    case ':':
        return false;
    default:
        return true;
    }
}

// A word that reads back as itself without quotes, also between call arguments.
bool isPlainWord(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isPlainChar);
}

// Object names may also hold balanced parentheses bare: `Enemy(Clone)`.
bool isPlainPathName(std::string_view name) {
    int depth = 0;
    for (const char c : name) {
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Going below zero means a `)` came before its `(`. `)a(` ends at depth 0 and would
            // pass the final test, so it has to be refused here.
            if (--depth < 0) {
                return false;
            }
        } else if (!isPlainChar(c)) {
            return false;
        }
    }
    return !name.empty() && depth == 0;
}

std::string word(std::string_view text) {
    return isPlainWord(text) ? std::string(text) : quoteText(text);
}

// Tells whether a path query can be printed without quotes. Every name between slashes is checked
// by itself, so a single unusual object name makes the whole path quoted.
bool pathReadsBare(const Query& q) {
    if (q.component.empty() && !q.segments.empty()) {
        return false; // `/A/B.x` would read `.x` as part of the name B.x
    }
    // Starts behind the leading slash. `/A/B` gives the ranges 1 to 2 and 3 to 4; `/A/` ends with
    // an empty name, which `isPlainPathName` refuses.
    std::size_t start = 1;
    while (start <= q.path.size()) {
        std::size_t end = q.path.find('/', start);
        if (end == std::string::npos) {
            end = q.path.size();
        }
        if (!isPlainPathName(std::string_view(q.path).substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Indexed by the numeric value of `AdKind`, so the order must follow the enum's declaration. A
// kind added or moved there needs the same change here.
constexpr std::array<std::string_view, 6> adKindNames{"interstitial",  "banner", "rewarded",
                                                      "native-hidden", "init",   "rewarded-load"};

} // namespace

std::string formatNumber(double value) {
    char buffer[400]; // fixed notation of the largest double fits
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // The only failure `to_chars` has is a buffer that is too small.
    if (ec != std::errc()) {
        return "0";
    }
    return std::string(buffer, end);
}

// The inverse of `readQuoted`: only the quote and the backslash get escaped, and `a"b` becomes
// `"a\"b"`. Other characters, line breaks included, are copied as they are.
std::string quoteText(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string_view describe(Comparison op) {
    switch (op) {
    case Comparison::Equal:
        return "==";
    case Comparison::NotEqual:
        return "!=";
    case Comparison::Less:
        return "<";
    case Comparison::LessEqual:
        return "<=";
    case Comparison::Greater:
        return ">";
    case Comparison::GreaterEqual:
        return ">=";
    case Comparison::Near:
        return "~=";
    case Comparison::Contains:
        return "contains";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "==";
}

std::string_view describe(AdKind kind) {
    return adKindNames[static_cast<std::size_t>(kind)];
}

std::string describe(const Literal& literal) {
    // Strings are always quoted and words never are, which keeps the text `"Car"` apart from the
    // bare word `Car` in a message.
    return std::visit(Overloaded{
                          [](const Null&) { return std::string("null"); },
                          [](bool b) { return std::string(b ? "true" : "false"); },
                          [](double d) { return formatNumber(d); },
                          [](const std::string& s) { return quoteText(s); },
                          [](const Word& w) { return w.name; },
                          [](const Vector& v) {
                              std::string out = "(";
                              for (std::size_t i = 0; i < v.components.size(); ++i) {
                                  out += (i > 0 ? ", " : "") + formatNumber(v.components[i]);
                              }
                              return out + ")";
                          },
                      },
                      literal.value);
}

std::string describe(const Operand& operand) {
    return std::visit([](const auto& value) { return describe(value); }, operand.value);
}

std::string describe(const Query& query) {
    std::string out;
    switch (query.root) {
    case Query::Root::Name:
        out = query.name;
        break;
    case Query::Root::Pref:
        out = "pref " + word(query.name);
        break;
    case Query::Root::Path:
        // The quotes enclose the path alone. The component and the segments follow the closing
        // quote, as in `"/My Car":Body.speed`.
        out = pathReadsBare(query) ? query.path : quoteText(query.path);
        if (!query.component.empty()) {
            out += ':' + query.component;
        }
        break;
    }
    // Segments are joined in order, each with its own dot: a member `items`, index 0 and a call
    // `Op` with the arguments 1 and "a" add `.items.0.Op(1, "a")`.
    for (const Segment& segment : query.segments) {
        out += '.';
        switch (segment.kind) {
        case Segment::Kind::Member:
            out += segment.name;
            break;
        case Segment::Kind::Index:
            out += std::to_string(segment.index);
            break;
        case Segment::Kind::Call:
            out += segment.name + '(';
            for (std::size_t i = 0; i < segment.args.size(); ++i) {
                out += (i > 0 ? ", " : "") + describe(segment.args[i]);
            }
            out += ')';
            break;
        }
    }
    return out;
}

} // namespace app::scenario

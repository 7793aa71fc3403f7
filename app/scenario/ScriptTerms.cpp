#include "app/scenario/ScriptTerms.h"
#include "app/scenario/Excerpt.h"

#include "app/scenario/ScriptLexer.h"

#include <charconv>
#include <limits>
#include <utility>

namespace app::scenario {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool isIdentChar(char c) {
    return isIdentStart(c) || isDigit(c);
}

// Length of the decimal number at the start of text (0 when there is none).
std::size_t numberLength(std::string_view text) {
    std::size_t i = 0;
    // A sign alone is no number: for "-" the digit loop moves nothing and the length is 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i == digitsStart) {
        return 0;
    }
    // The point counts only with a digit behind it, so "5." measures 1 and "0.25" measures 4. The
    // same goes for "1e5", which measures 1; callers see the leftover characters and refuse the
    // word.
    if (i + 1 < text.size() && text[i] == '.' && isDigit(text[i + 1])) {
        i += 2;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
    }
    return i;
}

// Expects text already measured by numberLength. from_chars alone would also take forms such as
// "inf" or "1e5", which scripts may not use.
std::optional<double> toDouble(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1); // from_chars takes no plus sign
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for a double sets ec, so it comes back empty instead of as infinity.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A number followed by one of the units; the units' factors convert to seconds.
std::optional<double>
numberWithUnit(std::string_view text,
               std::initializer_list<std::pair<std::string_view, double>> units) {
    const std::size_t length = numberLength(text);
    if (length == 0) {
        return std::nullopt;
    }
    // Everything behind the number must equal a unit name exactly, so "300ms" matches "ms" and
    // never "s", giving 300 * 0.001 = 0.3. A number without a unit leaves an empty string here,
    // which matches no name in the lists passed below.
    const std::string_view unit = text.substr(length);
    for (const auto& [name, factor] : units) {
        if (unit == name) {
            const std::optional<double> value = toDouble(text.substr(0, length));
            if (value) {
                return *value * factor;
            }
        }
    }
    return std::nullopt;
}

const char* const numberHint = "numbers are written like 12, -3 or 0.25";

// Reads one query or operand from a word, character by character. Inside call arguments
// (depth > 0) blanks, commas and closing parentheses end a term; at the top level only the
// end of the word does.
class TermReader {
  public:
    // Holds a view and a reference, so the text and the error string must outlive the reader.
    TermReader(std::string_view text, std::string& error) : s_(text), error_(error) {}

    // query() stops at the first character it can't use and doesn't judge it. At the top level
    // that check falls here; inside a call, callArgs makes it.
    std::optional<Query> wholeQuery() {
        std::optional<Query> q = query();
        if (q && !atEnd()) {
            return failAfter<Query>();
        }
        return q;
    }

    std::optional<Operand> wholeOperand() {
        std::optional<Operand> op = operand();
        if (op && !atEnd()) {
            return failAfter<Operand>();
        }
        return op;
    }

  private:
    bool atEnd() const { return pos_ >= s_.size(); }
    // Past the end this gives '\0', which equals none of the characters the reader tests for, so
    // callers may look ahead without a bounds check.
    char peek(std::size_t ahead = 0) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }
    bool atDelimiter() const {
        if (atEnd()) {
            return true;
        }
        const char c = s_[pos_];
        return depth_ > 0 && (isBlank(c) || c == ',' || c == ')');
    }
    void skipBlanks() {
        while (!atEnd() && isBlank(s_[pos_])) {
            ++pos_;
        }
    }

    // The first message wins: one already in the error string, from a deeper method or from before
    // the read, is kept. Methods returning bool call this for the message alone and drop the empty
    // result, so T there only has to name some type.
    template <class T> std::optional<T> fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return std::nullopt;
    }
    template <class T> std::optional<T> failAfter() {
        // The position splits the word: what was understood stands before it, what was not stands
        // behind it.
        return fail<T>("unexpected " + quotedExcerpt(std::string(s_.substr(pos_))) + " after \"" +
                       std::string(s_.substr(0, pos_)) + "\"");
    }
    // The rest of the current term, for messages.
    std::string termFrom(std::size_t start) {
        std::size_t end = start;
        while (end < s_.size()) {
            const char c = s_[end];
            if (depth_ > 0 && (isBlank(c) || c == ',' || c == ')')) {
                break;
            }
            ++end;
        }
        return std::string(s_.substr(start, end - start));
    }

    std::string identifier() {
        const std::size_t start = pos_;
        while (!atEnd() && isIdentChar(s_[pos_])) {
            ++pos_;
        }
        return std::string(s_.substr(start, pos_ - start));
    }

    // Leading blanks must be skipped by the caller, as callArgs does. The first character settles
    // the form, and a sign counts as a number only with a digit right behind it.
    std::optional<Operand> operand() {
        const char c = peek();
        if (atEnd() || (depth_ > 0 && (c == ',' || c == ')'))) {
            return fail<Operand>("expected a value");
        }
        if (c == '"') {
            return quotedOperand();
        }
        if (c == '(') {
            return asOperand(vector());
        }
        if (c == '/') {
            return asOperand(query());
        }
        if (isDigit(c) || ((c == '+' || c == '-') && isDigit(peek(1)))) {
            return asOperand(number());
        }
        if (isIdentStart(c)) {
            return wordOperand();
        }
        return fail<Operand>("unexpected " + quotedExcerpt(termFrom(pos_)) + ", expected a value");
    }

    // Wraps a Literal or a Query as an Operand. An empty value passes through as empty, since its
    // reader has already recorded the error.
    template <class T> static std::optional<Operand> asOperand(std::optional<T> value) {
        if (!value) {
            return std::nullopt;
        }
        return Operand{std::move(*value)};
    }

    // A quoted string is a text, unless a `:Type` or `.member` follows: then it was a path.
    std::optional<Operand> quotedOperand() {
        const std::size_t start = pos_;
        std::optional<std::string> text = readQuoted(s_, pos_, error_);
        if (!text) {
            return std::nullopt;
        }
        if (peek() == ':' || peek() == '.') {
            // Goes back to the opening quote so that query() reads the path again as its root.
            // `"/A B/C".activeSelf` thus becomes a query, and `"abc".x` fails there because the
            // text does not start with '/'.
            pos_ = start;
            return asOperand(query());
        }
        if (!atDelimiter()) {
            return fail<Operand>("unexpected " + quotedExcerpt(termFrom(pos_)) +
                                 " after a quoted text");
        }
        return Operand{Literal{std::move(*text)}};
    }

    std::optional<Operand> wordOperand() {
        const std::size_t start = pos_;
        const std::string word = identifier();
        // Tested before the keywords, so `true.x` is a query while `true` is a literal. `pref`
        // needs a blank behind it and a surrounding call; otherwise it is an ordinary word.
        if (peek() == '.' || (word == "pref" && depth_ > 0 && isBlank(peek()))) {
            pos_ = start;
            return asOperand(query());
        }
        if (peek() == '(') {
            return fail<Operand>("a call needs a target, like Type." + word + "(...)");
        }
        if (!atDelimiter()) {
            return fail<Operand>("unexpected " + quotedExcerpt(termFrom(pos_)) + " after " +
                                 quotedExcerpt(word));
        }
        if (word == "true" || word == "false") {
            return Operand{Literal{word == "true"}};
        }
        if (word == "null") {
            return Operand{Literal{Null{}}};
        }
        // A bare name stays a Word here, whereas readQuery turns the same text into a Name query.
        return Operand{Literal{Word{word}}};
    }

    std::optional<Literal> number() {
        const std::size_t start = pos_;
        pos_ += numberLength(s_.substr(pos_));
        // Catches what numberLength left behind: "3x" and "5." both stop before a delimiter and
        // are reported with the whole term.
        if (!atDelimiter()) {
            return fail<Literal>(quotedExcerpt(termFrom(start)) + " is not a number, " +
                                 numberHint);
        }
        std::optional<double> value = toDouble(s_.substr(start, pos_ - start));
        // The shape is already known to be right, so only the size of the number can fail here.
        if (!value) {
            return fail<Literal>(quotedExcerpt(termFrom(start)) + " is out of range");
        }
        return Literal{*value};
    }

    std::optional<Literal> vector() {
        const char* const hint = "a vector is 2 to 4 numbers, like (1, 2, 3)";
        ++pos_;
        // Raising the depth makes blanks, commas and ')' end each number, even when the vector
        // stands at the top level. Without it, number() would refuse the "1" in "(1, 2)" because
        // of the comma.
        ++depth_;
        Vector v;
        skipBlanks();
        while (true) {
            const char c = peek();
            // Checked before number() so that an empty vector, a trailing comma or a word gets the
            // hint about vectors rather than one about numbers.
            if (!(isDigit(c) || ((c == '+' || c == '-') && isDigit(peek(1))))) {
                return fail<Literal>(hint);
            }
            std::optional<Literal> n = number();
            if (!n) {
                return std::nullopt;
            }
            v.components.push_back(std::get<double>(n->value));
            skipBlanks();
            if (peek() == ',') {
                ++pos_;
                skipBlanks();
            } else if (peek() == ')') {
                ++pos_;
                break;
            } else {
                return fail<Literal>(hint);
            }
        }
        --depth_;
        // The count is judged only after the closing parenthesis, so "(1)" and five components
        // both read through and are refused here.
        if (v.components.size() < 2 || v.components.size() > 4) {
            return fail<Literal>(hint);
        }
        return Literal{std::move(v)};
    }

    std::optional<Query> query() {
        Query q;
        const char c = peek();
        bool ok = false;
        if (c == '"') {
            ok = quotedPathRoot(q);
        } else if (c == '/') {
            ok = pathRoot(q);
        } else if (isIdentStart(c)) {
            ok = nameRoot(q);
        } else {
            return fail<Query>("expected a type name, a path like /Root/Child or pref KEY");
        }
        // Segments are read only after a good root; a failed root has already recorded its error.
        if (!ok || !segments(q)) {
            return std::nullopt;
        }
        return q;
    }

    bool nameRoot(Query& q) {
        q.root = Query::Root::Name;
        q.name = identifier();
        if (q.name == "pref" && depth_ > 0 && isBlank(peek())) {
            return prefKey(q);
        }
        if (peek() == '(') {
            fail<Query>("a call needs a target, like Type." + q.name + "(...)");
            return false;
        }
        return true;
    }

    // `pref KEY` inside call arguments; at the top level the command reads the two words.
    bool prefKey(Query& q) {
        q.root = Query::Root::Pref;
        skipBlanks();
        if (peek() == '"') {
            std::optional<std::string> key = readQuoted(s_, pos_, error_);
            if (!key) {
                return false;
            }
            q.name = std::move(*key);
        } else {
            // An unquoted key runs to the next blank, comma or ')', so dots belong to it: `pref
            // a.b` asks for the key "a.b", not for a member b.
            const std::size_t start = pos_;
            while (!atDelimiter()) {
                ++pos_;
            }
            q.name = std::string(s_.substr(start, pos_ - start));
        }
        if (q.name.empty()) {
            fail<Query>("pref expects a key");
            return false;
        }
        return true;
    }

    bool pathRoot(Query& q) {
        q.root = Query::Root::Path;
        // Each round takes one '/' and one name, so "/A//B" and "/A/" fail on the empty name. The
        // path is rebuilt with its slashes as it goes.
        while (peek() == '/') {
            ++pos_;
            const std::string name = pathName();
            if (name.empty()) {
                fail<Query>("empty object name in the path \"" + q.path + "/\"");
                return false;
            }
            q.path += '/';
            q.path += name;
        }
        return component(q);
    }

    // An unquoted name stops at '/', ':' or a quote (and between arguments at a blank, ','
    // or ')'); a parenthesised part like `Car(Clone)` belongs to the name.
    std::string pathName() {
        std::string name;
        int groups = 0;
        while (!atEnd()) {
            const char c = s_[pos_];
            // Delimiters count only outside parentheses. In `Car(Clone)` the '(' raises groups to
            // 1, so the ')' is taken into the name and brings it back to 0. A '.' is no delimiter,
            // which is why members can follow an unquoted path only after a `:Type`.
            if (groups == 0 && (c == '/' || c == ':' || c == '"' || c == ')' || atDelimiter())) {
                break;
            }
            if (c == '(') {
                ++groups;
            } else if (c == ')') {
                --groups;
            }
            name += c;
            ++pos_;
        }
        return name;
    }

    bool quotedPathRoot(Query& q) {
        q.root = Query::Root::Path;
        std::optional<std::string> path = readQuoted(s_, pos_, error_);
        if (!path) {
            return false;
        }
        if (path->empty() || path->front() != '/') {
            fail<Query>("a quoted target must be a path like \"/Root/Child\"");
            return false;
        }
        // Keeps quoted paths to the rule pathRoot enforces, that no object name is empty; a lone
        // "/" is refused too.
        if (path->back() == '/' || path->find("//") != std::string::npos) {
            fail<Query>("empty object name in the path " + quotedExcerpt(*path));
            return false;
        }
        q.path = std::move(*path);
        return component(q);
    }

    // The `:Type` part is optional: without a colon nothing is consumed and the query simply has
    // no component. A colon with no identifier behind it is an error.
    bool component(Query& q) {
        if (peek() != ':') {
            return true;
        }
        ++pos_;
        q.component = identifier();
        if (q.component.empty()) {
            fail<Query>("expected a component type after \":\" in \"" +
                        std::string(s_.substr(0, pos_)) + "\"");
            return false;
        }
        return true;
    }

    // Reads `.0`, `.name` and `.Op(...)` until no '.' follows. For `Type.a.0` it adds a member and
    // then an index. Characters it can't use, like the b in `.0b`, are left for the caller to
    // refuse.
    bool segments(Query& q) {
        while (peek() == '.') {
            ++pos_;
            Segment seg;
            if (isDigit(peek())) {
                const std::size_t start = pos_;
                while (isDigit(peek())) {
                    ++pos_;
                }
                seg.kind = Segment::Kind::Index;
                const std::string_view digits = s_.substr(start, pos_ - start);
                const auto [end, ec] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), seg.index);
                // The view holds digits only, so the one possible failure is an index too large
                // for its type.
                if (ec != std::errc()) {
                    fail<Query>("index " + std::string(digits) + " is out of range");
                    return false;
                }
            } else if (isIdentStart(peek())) {
                seg.name = identifier();
                if (peek() == '(') {
                    seg.kind = Segment::Kind::Call;
                    if (!callArgs(seg)) {
                        return false;
                    }
                }
            } else {
                fail<Query>("expected a member name, an index or a call after \"" +
                            std::string(s_.substr(0, pos_)) + "\"");
                return false;
            }
            q.segments.push_back(std::move(seg));
        }
        return true;
    }

    bool callArgs(Segment& seg) {
        ++pos_; // '('
        // Reading (and later binding and running) follows calls by recursion: bounded, as
        // the scene loader bounds a scene file's nesting.
        if (++depth_ > maxCallNesting) {
            fail<Query>("calls nested deeper than " + std::to_string(maxCallNesting) + " levels");
            return false;
        }
        skipBlanks();
        // An empty list is accepted only here, right after '('. After a comma, operand() meets the
        // ')' and reports a missing value, so `F(1,)` is refused.
        if (peek() == ')') {
            ++pos_;
            --depth_;
            return true;
        }
        while (true) {
            skipBlanks();
            // Tested before reading the next argument, so 256 are accepted and the 257th is never
            // parsed.
            if (seg.args.size() == maxCallArguments) {
                fail<Query>("more than " + std::to_string(maxCallArguments) +
                            " arguments in a call of " + seg.name);
                return false;
            }
            std::optional<Operand> arg = operand();
            if (!arg) {
                return false;
            }
            seg.args.push_back(std::move(*arg));
            skipBlanks();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ')') {
                ++pos_;
                break;
            }
            if (atEnd()) {
                fail<Query>("missing \")\" after the arguments of " + seg.name);
                return false;
            }
            fail<Query>("expected \",\" or \")\" after argument " +
                        std::to_string(seg.args.size()) + " of " + seg.name + ", got \"" +
                        termFrom(pos_) + "\"");
            return false;
        }
        --depth_;
        return true;
    }

    std::string_view s_;
    std::string& error_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    // An exact length match refuses leftovers: "1e5" measures 1 of 3 characters.
    if (text.empty() || numberLength(text) != text.size()) {
        return std::nullopt;
    }
    return toDouble(text);
}

std::optional<std::uint64_t> parseWhole(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (const char c : text) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // With digits alone, overflow is the only failure left: 18446744073709551615 is the largest
    // value taken.
    if (ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    // Reads sign and magnitude apart. After the sign is removed parseWhole takes digits only, so
    // "+-5" and a lone "-" are refused.
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        text.remove_prefix(1);
    }
    const std::optional<std::uint64_t> magnitude = parseWhole(text);
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;
    // 2^63 itself fits only as a negative number, since the range runs from -9223372036854775808
    // to 9223372036854775807.
    if (!magnitude || *magnitude > limit || (*magnitude == limit && !negative)) {
        return std::nullopt;
    }
    // Returned directly because the positive value 2^63 has no int64_t form that could be negated.
    if (*magnitude == limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    const auto value = static_cast<std::int64_t>(*magnitude);
    return negative ? -value : value;
}

std::optional<double> parseDuration(std::string_view text) {
    // numberLength would accept a sign, so a duration has to be checked for a leading digit first.
    if (text.empty() || !isDigit(text.front())) {
        return std::nullopt;
    }
    return numberWithUnit(text, {{"s", 1.0}, {"ms", 0.001}});
}

std::optional<double> parseClockShift(std::string_view text) {
    if (text.empty() || (text.front() != '+' && text.front() != '-')) {
        return std::nullopt;
    }
    // The sign carries through the product: "-30m" gives -30 * 60 = -1800 and "+25h" gives 90000.
    return numberWithUnit(text, {{"s", 1.0}, {"m", 60.0}, {"h", 3600.0}, {"d", 86400.0}});
}

bool isIdentifier(std::string_view text) {
    if (text.empty() || !isIdentStart(text.front())) {
        return false;
    }
    for (const char c : text) {
        if (!isIdentChar(c)) {
            return false;
        }
    }
    return true;
}

std::optional<Query> readQuery(std::string_view word, std::string& error) {
    // The reader lives for this one call, so every word starts at position 0 and depth 0.
    return TermReader(word, error).wholeQuery();
}

std::optional<Operand> readOperand(std::string_view word, std::string& error) {
    return TermReader(word, error).wholeOperand();
}

} // namespace app::scenario

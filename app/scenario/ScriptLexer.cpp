/*
 * Splits one script line into words and finds where its command ends, without knowing any command.
 * A LineLexer serves a single line: its run loop skips blanks and calls word, which hands quoted
 * parts to readQuoted, and the two share the position, the term count, the comment flag and the
 * error text. The first malformed word ends the work, and the words read before it stay in the
 * result beside the error.
 */
#include "app/scenario/ScriptLexer.h"

#include "app/scenario/Excerpt.h"

namespace app::scenario {

std::optional<std::string> readQuoted(std::string_view text, std::size_t& pos, std::string& error) {
    std::string out;
    std::size_t i = pos + 1; // past the opening quote
    // pos moves only on success, so after a failure it still marks the opening quote.
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c == '\\') {
            // A backslash as the last character has nothing to escape, so it is reported as an
            // unterminated string.
            if (i + 1 >= text.size()) {
                break;
            }
            const char escaped = text[i + 1];
            if (escaped != '"' && escaped != '\\') {
                error = std::string("unknown escape \"\\") + escaped +
                        "\" in a string, expected \\\" or \\\\";
                return std::nullopt;
            }
            out += escaped;
            i += 2;
            continue;
        }
        out += c;
        ++i;
    }
    error = "unterminated string";
    return std::nullopt;
}

std::string shown(const Token& token) {
    if (!token.raw.empty() && token.raw.front() == '"') {
        const std::string out = excerpt(token.raw);
        // The word goes out as written only if the excerpt left it whole; otherwise the excerpt is
        // made again from token.text.
        return out == token.raw ? out : quotedExcerpt(token.text);
    }
    return quotedExcerpt(token.raw);
}

namespace {

class LineLexer {
  public:
    explicit LineLexer(std::string_view line) : line_(line) {}

    LexedLine run() {
        LexedLine out;
        out.end = line_.size();
        while (skipBlanks()) {
            if (line_[pos_] == '#') {
                out.end = pos_;
                break;
            }
            std::optional<Token> token = word();
            // Copied before the error check, so a malformed line still counts towards the parser's
            // script-wide limit.
            out.terms = terms_;
            if (!token) {
                out.error = error_;
                return out;
            }
            out.tokens.push_back(std::move(*token));
            if (commentAt_) {
                out.end = pos_;
                break;
            }
        }
        // Drops the blanks before a comment and the carriage return that a Windows line ending
        // leaves.
        while (out.end > 0 && isBlank(line_[out.end - 1])) {
            --out.end;
        }
        return out;
    }

  private:
    bool skipBlanks() {
        while (pos_ < line_.size() && isBlank(line_[pos_])) {
            ++pos_;
        }
        return pos_ < line_.size();
    }

    // One word: up to a blank outside quotes and parentheses, or a comment.
    std::optional<Token> word() {
        Token token;
        const std::size_t start = pos_;
        int depth = 0;
        int strings = 0;
        std::size_t lastStringEnd = 0;
        std::string lastString;
        while (pos_ < line_.size()) {
            const char c = line_[pos_];
            if (c == '"') {
                std::optional<std::string> text = readQuoted(line_, pos_, error_);
                if (!text) {
                    return std::nullopt;
                }
                ++strings;
                lastString = std::move(*text);
                lastStringEnd = pos_;
                continue;
            }
            if (depth == 0 && isBlank(c)) {
                break;
            }
            // Inside an open parenthesis this leaves depth above 0, so `Op(1 # x` fails below as
            // unclosed.
            if (c == '#') {
                commentAt_ = true;
                break;
            }
            // `Op(1, 2)` adds 2 and `(1, 2, 3)` adds 3, but `Op()` adds 1 as well, so the count is
            // an upper bound.
            if (c == '(' || c == ',') {
                ++terms_;
            }
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth == 0) {
                    error_ = "unexpected \")\" in " +
                             quotedExcerpt(line_.substr(start, pos_ + 1 - start));
                    return std::nullopt;
                }
                --depth;
            }
            ++pos_;
        }
        token.raw = std::string(line_.substr(start, pos_ - start));
        if (depth > 0) {
            std::string_view shownRaw = token.raw;
            while (!shownRaw.empty() && isBlank(shownRaw.back())) {
                shownRaw.remove_suffix(1);
            }
            error_ = "unclosed \"(\" in " + quotedExcerpt(shownRaw);
            return std::nullopt;
        }
        // `"a b"` passes; `x"a"`, `"a"x` and `"a""b"` fail the start, end and count tests
        // respectively and keep their raw text.
        token.quoted = strings == 1 && line_[start] == '"' && lastStringEnd == pos_;
        token.text = token.quoted ? std::move(lastString) : token.raw;
        return token;
    }

    std::string_view line_;
    std::size_t pos_ = 0;
    std::size_t terms_ = 0;
    bool commentAt_ = false;
    std::string error_;
};

} // namespace

LexedLine lexLine(std::string_view line) {
    return LineLexer(line).run();
}

} // namespace app::scenario

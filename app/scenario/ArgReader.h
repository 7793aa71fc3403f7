#pragma once
// The words of one command after its name, read by the command's own parse (see
// CommandEntry). Every reader returns nothing on failure and keeps the first message;
// messages start with the command's words read so far ("expect ad interstitial expects ...").

#include "app/scenario/ScriptAst.h"
#include "app/scenario/ScriptLexer.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::scenario {

class ArgReader {
  public:
    ArgReader(const std::vector<Token>& tokens, std::size_t pos, std::string name)
        : t_(tokens), pos_(pos), name_(std::move(name)) {}

    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }

    // ---- the words themselves ----
    bool atEnd() const { return pos_ >= t_.size(); }
    const Token& peek() const { return t_[pos_]; }
    const Token& take() { return t_[pos_++]; }
    const Token& previous() const { return t_[pos_ - 1]; }
    bool peekIs(std::string_view word) const {
        return !atEnd() && !peek().quoted && peek().raw == word;
    }
    // Takes the bare word `word`, adding it to the name shown in messages.
    bool keyword(std::string_view word);
    // Takes the bare word `word` (a separator like `near`), leaving the name as it is.
    bool accept(std::string_view word) {
        if (!peekIs(word))
            return false;
        ++pos_;
        return true;
    }
    // Every word left, joined by single blanks (a multi-word label).
    std::string rest();

    // ---- results ----
    template <class T = Action> std::optional<T> fail(std::string message) {
        if (error_.empty())
            error_ = std::move(message);
        return std::nullopt;
    }
    // "frames expects a whole number" or "frames expects a whole number, got "ten"".
    template <class T = Action> std::optional<T> expected(std::string_view what) {
        std::string message = name_ + " expects " + std::string(what);
        if (!atEnd())
            message += ", got " + shown(peek());
        return fail<T>(std::move(message));
    }
    // The command, when nothing is left over.
    std::optional<Action> done(Action action);

    // ---- typed readers ----
    std::optional<std::size_t> choose(std::initializer_list<std::string_view> options);
    std::optional<std::uint64_t> whole(std::string_view what, std::uint64_t max);
    std::optional<int> smallWhole(std::string_view what) {
        std::optional<std::uint64_t> n = whole(what, std::numeric_limits<int>::max());
        return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
    }
    std::optional<double> number(std::string_view what);
    std::optional<double> duration(std::string_view what);
    // A bare word or one quoted string; a word mixing quotes with other characters is neither.
    std::optional<std::string> text(std::string_view what);
    std::optional<Query> target(std::string_view what);
    // One word, or the two words `pref KEY`.
    std::optional<Query> query(std::string_view what);
    std::optional<Operand> operand();
    std::optional<Comparison> comparison(const Query& left);
    // QUERY OP VALUE, as `expect` and `wait-until` read it.
    struct Check {
        Query query;
        Comparison op = Comparison::Equal;
        Operand operand;
    };
    std::optional<Check> check(std::string_view what);

  private:
    const std::vector<Token>& t_;
    std::size_t pos_ = 0;
    std::string name_;
    std::string error_;
};

// The parse of a command with no arguments (`boot`, `screen`).
template <class A> std::optional<Action> parseNoArguments(ArgReader& r) {
    return r.done(A{});
}

// The parse of a command whose one argument is a text (`expect url "TEXT"`).
template <class A> std::optional<Action> parseOneText(ArgReader& r) {
    std::optional<std::string> text = r.text("a text");
    return text ? r.done(A{std::move(*text)}) : std::nullopt;
}

// "a, b or c"
std::string alternatives(const std::vector<std::string_view>& options);

} // namespace app::scenario

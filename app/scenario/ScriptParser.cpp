#include "app/scenario/ScriptParser.h"
#include "app/scenario/Suggest.h"

#include "app/scenario/ScriptLexer.h"
#include "app/scenario/ScriptTerms.h"
#include "engine/core/WallClock.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>

namespace app::scenario {

namespace {

std::string alternatives(std::initializer_list<std::string_view> options) {
    std::string out;
    std::size_t i = 0;
    for (const std::string_view option : options) {
        if (i > 0) {
            out += (i + 1 == options.size()) ? " or " : ", ";
        }
        out += option;
        ++i;
    }
    return out;
}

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
    if (token.quoted) {
        return std::nullopt;
    }
    for (const auto& [text, op] : table) {
        if (token.raw == text) {
            return op;
        }
    }
    return std::nullopt;
}

// Reads one command from the words of a line. Every reader returns nothing on failure and
// leaves the first message in error_; name_ is the command's words read so far, so
// messages start "expect ad interstitial expects ...".
class CommandParser {
  public:
    explicit CommandParser(const std::vector<Token>& tokens) : t_(tokens) {}

    std::optional<Action> run();
    const std::string& error() const { return error_; }

  private:
    using Handler = std::optional<Action> (CommandParser::*)();
    struct Entry {
        std::string_view name;
        Handler handler;
    };
    static const std::array<Entry, 28>& commands();

    // ---- words ----
    bool atEnd() const { return pos_ >= t_.size(); }
    const Token& peek() const { return t_[pos_]; }
    bool peekIs(std::string_view word) const {
        return !atEnd() && !peek().quoted && peek().raw == word;
    }

    template <class T = Action> std::optional<T> fail(std::string message) {
        if (error_.empty()) {
            error_ = std::move(message);
        }
        return std::nullopt;
    }
    // "frames expects a whole number" or "frames expects a whole number, got "ten"".
    template <class T = Action> std::optional<T> expected(std::string_view what) {
        std::string message = name_ + " expects " + std::string(what);
        if (!atEnd()) {
            message += ", got " + shown(peek());
        }
        return fail<T>(std::move(message));
    }
    std::optional<Action> done(Action action) {
        if (!atEnd()) {
            return fail(name_ + ": unexpected argument " + shown(peek()));
        }
        return action;
    }

    std::optional<std::size_t> choose(std::initializer_list<std::string_view> options);
    std::optional<std::uint64_t> whole(std::string_view what, std::uint64_t max);
    std::optional<int> smallWhole(std::string_view what) {
        std::optional<std::uint64_t> n = whole(what, std::numeric_limits<int>::max());
        return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
    }
    std::optional<double> number(std::string_view what);
    std::optional<double> duration(std::string_view what);
    std::optional<std::string> text(std::string_view what);
    std::optional<Query> target(std::string_view what);
    std::optional<Query> query(std::string_view what);
    std::optional<Operand> operand();
    std::optional<Comparison> comparison(const Query& left);

    // ---- commands ----
    std::optional<Action> seed();
    std::optional<Action> clock();
    std::optional<Action> pref();
    std::optional<Action> platform();
    std::optional<Action> fps();
    std::optional<Action> boot() { return done(Boot{}); }
    std::optional<Action> restart() { return done(Restart{}); }
    std::optional<Action> load();
    std::optional<Action> loadFile();
    std::optional<Action> frames();
    std::optional<Action> wait();
    std::optional<Action> waitUntil();
    std::optional<Action> press();
    std::optional<Action> call();
    std::optional<Action> set();
    std::optional<Action> touch();
    std::optional<Action> pointer();
    std::optional<Action> key();
    std::optional<Action> move();
    std::optional<Action> trigger();
    std::optional<Action> kill();
    std::optional<Action> damage();
    std::optional<Action> ad();
    std::optional<Action> expect();
    std::optional<Action> clear() { return done(Clear{}); }
    std::optional<Action> print();
    std::optional<Action> screen() { return done(Screen{}); }
    std::optional<Action> help();

    std::optional<Action> expectCompare();
    std::optional<Action> expectAd(bool negated);
    std::optional<Action> expectAds();

    const std::vector<Token>& t_;
    std::size_t pos_ = 0;
    std::string name_;
    std::string error_;
};

const std::array<CommandParser::Entry, 28>& CommandParser::commands() {
    static const std::array<Entry, 28> table{{
        {"seed", &CommandParser::seed},
        {"clock", &CommandParser::clock},
        {"pref", &CommandParser::pref},
        {"platform", &CommandParser::platform},
        {"fps", &CommandParser::fps},
        {"boot", &CommandParser::boot},
        {"restart", &CommandParser::restart},
        {"load", &CommandParser::load},
        {"load-file", &CommandParser::loadFile},
        {"frames", &CommandParser::frames},
        {"wait", &CommandParser::wait},
        {"wait-until", &CommandParser::waitUntil},
        {"press", &CommandParser::press},
        {"call", &CommandParser::call},
        {"set", &CommandParser::set},
        {"touch", &CommandParser::touch},
        {"pointer", &CommandParser::pointer},
        {"key", &CommandParser::key},
        {"move", &CommandParser::move},
        {"trigger", &CommandParser::trigger},
        {"kill", &CommandParser::kill},
        {"damage", &CommandParser::damage},
        {"ad", &CommandParser::ad},
        {"expect", &CommandParser::expect},
        {"clear", &CommandParser::clear},
        {"print", &CommandParser::print},
        {"screen", &CommandParser::screen},
        {"help", &CommandParser::help},
    }};
    return table;
}

std::optional<Action> CommandParser::run() {
    const Token& first = t_[pos_++];
    if (first.quoted) {
        return fail("a command starts with a bare word, got " + shown(first));
    }
    for (const Entry& entry : commands()) {
        if (entry.name == first.raw) {
            name_ = first.raw;
            return (this->*entry.handler)();
        }
    }
    std::vector<std::string_view> names;
    for (const Entry& entry : commands())
        names.push_back(entry.name);
    // Suggest only near misses.
    return fail("unknown command " + shown(first) + didYouMean(first.text, names, 3));
}

// ---- argument readers ----------------------------------------------------------------

std::optional<std::size_t> CommandParser::choose(std::initializer_list<std::string_view> options) {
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
    return expected<std::size_t>(alternatives(options));
}

std::optional<std::uint64_t> CommandParser::whole(std::string_view what, std::uint64_t max) {
    if (!atEnd() && !peek().quoted) {
        const std::optional<std::uint64_t> n = parseWhole(peek().raw);
        if (n && *n <= max) {
            ++pos_;
            return n;
        }
    }
    return expected<std::uint64_t>(what);
}

std::optional<double> CommandParser::number(std::string_view what) {
    if (!atEnd() && !peek().quoted) {
        const std::optional<double> n = parseNumber(peek().raw);
        if (n) {
            ++pos_;
            return n;
        }
    }
    return expected<double>(what);
}

std::optional<double> CommandParser::duration(std::string_view what) {
    if (!atEnd() && !peek().quoted) {
        const std::optional<double> d = parseDuration(peek().raw);
        if (d) {
            ++pos_;
            return d;
        }
    }
    return expected<double>(what);
}

// A bare word or one quoted string; a word mixing quotes with other characters is neither.
std::optional<std::string> CommandParser::text(std::string_view what) {
    if (!atEnd() && (peek().quoted || peek().raw.find('"') == std::string::npos)) {
        return t_[pos_++].text;
    }
    return expected<std::string>(what);
}

std::optional<Query> CommandParser::target(std::string_view what) {
    if (atEnd()) {
        return expected<Query>(what);
    }
    const Token& token = t_[pos_++];
    std::string detail;
    std::optional<Query> q = readQuery(token.raw, detail);
    if (!q) {
        return fail<Query>(name_ + ": bad target " + shown(token) + ": " + detail);
    }
    return q;
}

// A query is one word, or the two words `pref KEY`.
std::optional<Query> CommandParser::query(std::string_view what) {
    if (atEnd()) {
        return expected<Query>(what);
    }
    if (peekIs("pref")) {
        ++pos_;
        if (atEnd()) {
            return fail<Query>(name_ + ": pref expects a key");
        }
        Query q;
        q.root = Query::Root::Pref;
        q.name = t_[pos_++].text;
        return q;
    }
    const Token& token = t_[pos_++];
    std::string detail;
    std::optional<Query> q = readQuery(token.raw, detail);
    if (!q) {
        return fail<Query>(name_ + ": bad query " + shown(token) + ": " + detail);
    }
    return q;
}

std::optional<Operand> CommandParser::operand() {
    if (atEnd()) {
        return fail<Operand>(name_ + ": missing value after " + shown(t_[pos_ - 1]));
    }
    if (peekIs("pref")) {
        std::optional<Query> q = query("a value");
        return q ? std::optional<Operand>(Operand{std::move(*q)}) : std::nullopt;
    }
    const Token& token = t_[pos_++];
    std::string detail;
    std::optional<Operand> op = readOperand(token.raw, detail);
    if (!op) {
        return fail<Operand>(name_ + ": bad value " + shown(token) + ": " + detail);
    }
    return op;
}

std::optional<Comparison> CommandParser::comparison(const Query& left) {
    if (atEnd()) {
        return fail<Comparison>(name_ + ": missing comparison after \"" + describe(left) +
                                "\", expected " + comparisonList);
    }
    const std::optional<Comparison> op = comparisonFrom(peek());
    if (!op) {
        return fail<Comparison>(name_ + ": unknown comparison " + shown(peek()) + ", expected " +
                                comparisonList);
    }
    ++pos_;
    return op;
}

// ---- set-up ---------------------------------------------------------------------------

std::optional<Action> CommandParser::seed() {
    const std::optional<std::uint64_t> n =
        whole("a whole number", std::numeric_limits<std::uint64_t>::max());
    return n ? done(Seed{*n}) : std::nullopt;
}

std::optional<Action> CommandParser::clock() {
    const char* const what = "a date-time like 2026-12-23T09:00:00+02:00 or a shift like +25h";
    if (atEnd() || peek().quoted) {
        return expected(what);
    }
    const std::string& word = peek().raw;
    if (const std::optional<double> shift = parseClockShift(word)) {
        ++pos_;
        return done(ClockShift{*shift});
    }
    if (engine::WallClock::parseIso(word)) {
        ++pos_;
        return done(ClockSet{word});
    }
    return expected(what);
}

std::optional<Action> CommandParser::pref() {
    const std::optional<std::size_t> kind = choose({"int", "float", "string", "delete"});
    if (!kind) {
        return std::nullopt;
    }
    std::optional<std::string> key = text("a key");
    if (!key) {
        return std::nullopt;
    }
    switch (*kind) {
    case 0: {
        if (!atEnd() && !peek().quoted) {
            if (const std::optional<std::int64_t> n = parseInteger(peek().raw)) {
                ++pos_;
                return done(PrefSet{PrefType::Int, std::move(*key), *n});
            }
        }
        return expected("a whole number");
    }
    case 1: {
        const std::optional<double> x = number("a number");
        return x ? done(PrefSet{PrefType::Float, std::move(*key), *x}) : std::nullopt;
    }
    case 2: {
        std::optional<std::string> s = text("a text");
        return s ? done(PrefSet{PrefType::String, std::move(*key), std::move(*s)}) : std::nullopt;
    }
    default:
        return done(PrefDelete{std::move(*key)});
    }
}

std::optional<Action> CommandParser::platform() {
    const std::optional<std::size_t> kind = choose({"android", "desktop"});
    return kind ? done(Platform{*kind == 0 ? PlatformKind::Android : PlatformKind::Desktop})
                : std::nullopt;
}

std::optional<Action> CommandParser::fps() {
    const char* const what = "a whole number above 0";
    if (!atEnd() && !peek().quoted && parseWhole(peek().raw) == std::uint64_t{0}) {
        return expected(what);
    }
    const std::optional<int> n = smallWhole(what);
    return n ? done(Fps{*n}) : std::nullopt;
}

// ---- running --------------------------------------------------------------------------

std::optional<Action> CommandParser::load() {
    const std::optional<int> n = smallWhole("a scene number");
    return n ? done(Load{*n}) : std::nullopt;
}

std::optional<Action> CommandParser::loadFile() {
    std::optional<std::string> path = text("a scene file path");
    return path ? done(LoadFile{std::move(*path)}) : std::nullopt;
}

std::optional<Action> CommandParser::frames() {
    const std::optional<std::uint64_t> n =
        whole("a whole number", std::numeric_limits<std::int64_t>::max());
    return n ? done(Frames{static_cast<std::int64_t>(*n)}) : std::nullopt;
}

std::optional<Action> CommandParser::wait() {
    const std::optional<double> d = duration("a duration like 2.5s or 300ms");
    return d ? done(Wait{*d}) : std::nullopt;
}

std::optional<Action> CommandParser::waitUntil() {
    std::optional<Query> q = query("QUERY OP VALUE within DURATION");
    if (!q) {
        return std::nullopt;
    }
    const std::optional<Comparison> op = comparison(*q);
    if (!op) {
        return std::nullopt;
    }
    std::optional<Operand> value = operand();
    if (!value) {
        return std::nullopt;
    }
    if (!peekIs("within")) {
        return expected("\"within\" and a time limit like 10s after the value");
    }
    ++pos_;
    const std::optional<double> limit = duration("a time limit like 10s after \"within\"");
    return limit ? done(WaitUntil{std::move(*q), *op, std::move(*value), *limit}) : std::nullopt;
}

// ---- acting ---------------------------------------------------------------------------

std::optional<Action> CommandParser::press() {
    std::optional<std::string> name = text("a button name or a path like /Canvas/Play");
    if (!name) {
        return std::nullopt;
    }
    if (!name->empty() && name->front() == '/' &&
        (name->back() == '/' || name->find("//") != std::string::npos)) {
        return fail(name_ + ": empty object name in the path \"" + *name + "\"");
    }
    return done(Press{std::move(*name)});
}

std::optional<Action> CommandParser::call() {
    const char* const what = "TARGET.Op(args)";
    if (atEnd()) {
        return expected(what);
    }
    const std::size_t at = pos_;
    std::optional<Query> q = target(what);
    if (!q) {
        return std::nullopt;
    }
    if (!q->endsWithCall()) {
        pos_ = at;
        return expected(what);
    }
    return done(Call{std::move(*q)});
}

std::optional<Action> CommandParser::set() {
    const char* const what = "TARGET.member and a value";
    if (atEnd()) {
        return expected(what);
    }
    const std::size_t at = pos_;
    std::optional<Query> q = target(what);
    if (!q) {
        return std::nullopt;
    }
    if (q->segments.empty() || q->endsWithCall() || q->root == Query::Root::Pref) {
        pos_ = at;
        return expected(what);
    }
    if (atEnd()) {
        return expected("a value after " + describe(*q));
    }
    std::optional<Operand> value = operand();
    return value ? done(Set{std::move(*q), std::move(*value)}) : std::nullopt;
}

std::optional<Action> CommandParser::touch() {
    const std::optional<std::size_t> kind = choose({"button", "axis"});
    if (!kind) {
        return std::nullopt;
    }
    std::optional<std::string> name = text("a control name");
    if (!name) {
        return std::nullopt;
    }
    if (*kind == 0) {
        const std::optional<std::size_t> state = choose({"down", "up"});
        return state ? done(TouchButton{std::move(*name), *state == 0}) : std::nullopt;
    }
    const std::optional<double> value = number("an axis value like 0.6");
    return value ? done(TouchAxis{std::move(*name), *value}) : std::nullopt;
}

std::optional<Action> CommandParser::pointer() {
    const std::optional<std::size_t> kind = choose({"down", "up", "move"});
    if (!kind) {
        return std::nullopt;
    }
    if (*kind == 0) {
        return done(PointerDown{});
    }
    if (*kind == 1) {
        return done(PointerUp{});
    }
    const std::optional<double> dx = number("DX and DY numbers");
    if (!dx) {
        return std::nullopt;
    }
    const std::optional<double> dy = number("a DY number after DX");
    return dy ? done(PointerMove{*dx, *dy}) : std::nullopt;
}

std::optional<Action> CommandParser::key() {
    return choose({"back"}) ? done(KeyBack{}) : std::nullopt;
}

std::optional<Action> CommandParser::move() {
    std::optional<Query> q = target("a target");
    if (!q) {
        return std::nullopt;
    }
    Move m{std::move(*q), {}, std::nullopt};
    if (peekIs("near")) {
        ++pos_;
        std::optional<Query> other = target("a target after \"near\"");
        if (!other) {
            return std::nullopt;
        }
        m.near = std::move(*other);
        return done(std::move(m));
    }
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<double> c =
            number(i == 0 ? "X Y Z numbers or near TARGET" : "three numbers X Y Z");
        if (!c) {
            return std::nullopt;
        }
        m.position[i] = *c;
    }
    return done(std::move(m));
}

std::optional<Action> CommandParser::trigger() {
    const std::optional<std::size_t> phase = choose({"enter", "stay", "exit"});
    if (!phase) {
        return std::nullopt;
    }
    std::optional<Query> collider = target("a collider target and a trigger target");
    if (!collider) {
        return std::nullopt;
    }
    std::optional<Query> trig = target("a trigger target after the collider");
    if (!trig) {
        return std::nullopt;
    }
    static constexpr std::array<TriggerPhase, 3> phases{TriggerPhase::Enter, TriggerPhase::Stay,
                                                        TriggerPhase::Exit};
    return done(Trigger{phases[*phase], std::move(*collider), std::move(*trig)});
}

std::optional<Action> CommandParser::kill() {
    std::optional<Query> q = target("a target");
    return q ? done(Kill{std::move(*q)}) : std::nullopt;
}

std::optional<Action> CommandParser::damage() {
    std::optional<Query> q = target("a target and an amount");
    if (!q) {
        return std::nullopt;
    }
    const std::optional<double> amount = number("an amount after the target");
    return amount ? done(Damage{std::move(*q), *amount}) : std::nullopt;
}

std::optional<Action> CommandParser::ad() {
    if (!choose({"rewarded"})) {
        return std::nullopt;
    }
    const std::optional<std::size_t> state = choose({"ready", "none", "complete"});
    static constexpr std::array<RewardedState, 3> states{RewardedState::Ready, RewardedState::None,
                                                         RewardedState::Complete};
    return state ? done(AdRewarded{states[*state]}) : std::nullopt;
}

// ---- checking -------------------------------------------------------------------------

std::optional<Action> CommandParser::expect() {
    if (atEnd()) {
        return fail(name_ + ": missing check, like QUERY == VALUE, scene N or event \"NAME\"");
    }
    if (peek().quoted) {
        return expectCompare();
    }
    const std::string word = peek().raw;
    const auto keyword = [this, &word] {
        ++pos_;
        name_ += ' ';
        name_ += word;
    };
    if (word == "scene") {
        keyword();
        const std::optional<int> n = smallWhole("a scene number");
        return n ? done(ExpectScene{*n}) : std::nullopt;
    }
    if (word == "active" || word == "inactive") {
        keyword();
        std::optional<Query> q = target("a target");
        return q ? done(ExpectActive{std::move(*q), word == "active"}) : std::nullopt;
    }
    if (word == "text") {
        keyword();
        std::optional<Query> q = target("a target and a text");
        if (!q) {
            return std::nullopt;
        }
        std::optional<std::string> s = text("a text after the target");
        return s ? done(ExpectText{std::move(*q), std::move(*s)}) : std::nullopt;
    }
    if (word == "event") {
        keyword();
        std::optional<std::string> s = text("an event name");
        return s ? done(ExpectEvent{std::move(*s), false}) : std::nullopt;
    }
    if (word == "no") {
        keyword();
        const std::optional<std::size_t> what = choose({"event", "ad"});
        if (!what) {
            return std::nullopt;
        }
        if (*what == 1) {
            return expectAd(true);
        }
        std::optional<std::string> s = text("an event name");
        return s ? done(ExpectEvent{std::move(*s), true}) : std::nullopt;
    }
    if (word == "events") {
        keyword();
        ExpectEvents events;
        while (!atEnd()) {
            std::optional<std::string> s = text("event names");
            if (!s) {
                return std::nullopt;
            }
            events.names.push_back(std::move(*s));
        }
        return events.names.empty() ? expected("event names") : done(std::move(events));
    }
    if (word == "ad") {
        keyword();
        return expectAd(false);
    }
    if (word == "ads") {
        keyword();
        return expectAds();
    }
    if (word == "sound" || word == "log" || word == "url" || word == "toast") {
        keyword();
        std::optional<std::string> s = text(word == "sound" ? "a sound name" : "a text");
        if (!s) {
            return std::nullopt;
        }
        if (word == "sound") {
            return done(ExpectSound{std::move(*s)});
        }
        if (word == "log") {
            return done(ExpectLog{std::move(*s)});
        }
        return word == "url" ? done(ExpectUrl{std::move(*s)}) : done(ExpectToast{std::move(*s)});
    }
    if (word == "exit-dialog") {
        keyword();
        return done(ExpectExitDialog{});
    }
    if (word == "quit") {
        keyword();
        return done(ExpectQuit{});
    }
    return expectCompare();
}

std::optional<Action> CommandParser::expectCompare() {
    std::optional<Query> q = query("a query");
    if (!q) {
        return std::nullopt;
    }
    const std::optional<Comparison> op = comparison(*q);
    if (!op) {
        return std::nullopt;
    }
    std::optional<Operand> value = operand();
    return value ? done(Expect{std::move(*q), *op, std::move(*value)}) : std::nullopt;
}

std::optional<Action> CommandParser::expectAd(bool negated) {
    const std::optional<std::size_t> kind =
        choose({"interstitial", "banner", "rewarded", "native-hidden", "init", "rewarded-load"});
    if (!kind) {
        return std::nullopt;
    }
    static constexpr std::array<AdKind, 6> kinds{AdKind::Interstitial, AdKind::Banner,
                                                 AdKind::Rewarded,     AdKind::NativeHidden,
                                                 AdKind::Init,         AdKind::RewardedLoad};
    ExpectAd check{kinds[*kind], std::nullopt, std::nullopt, negated};
    if (atEnd() || check.kind == AdKind::NativeHidden) {
        return done(std::move(check));
    }
    if (check.kind == AdKind::Init) {
        if (!peekIs("true") && !peekIs("false")) {
            return expected("true or false");
        }
        check.consent = t_[pos_++].raw == "true";
        return done(std::move(check));
    }
    check.placement = smallWhole("a placement number");
    return check.placement ? done(std::move(check)) : std::nullopt;
}

std::optional<Action> CommandParser::expectAds() {
    const std::optional<std::size_t> kind =
        choose({"interstitial", "banner", "rewarded", "rewarded-load"});
    if (!kind) {
        return std::nullopt;
    }
    static constexpr std::array<AdKind, 4> kinds{AdKind::Interstitial, AdKind::Banner,
                                                 AdKind::Rewarded, AdKind::RewardedLoad};
    ExpectAds check{kinds[*kind], {}};
    while (!atEnd()) {
        const std::optional<int> n = smallWhole("placement numbers");
        if (!n) {
            return std::nullopt;
        }
        check.placements.push_back(*n);
    }
    return done(std::move(check));
}

std::optional<Action> CommandParser::print() {
    std::optional<Query> q = query("a query");
    return q ? done(Print{std::move(*q)}) : std::nullopt;
}

std::optional<Action> CommandParser::help() {
    if (atEnd()) {
        return Help{};
    }
    std::optional<std::string> topic = text("a command name");
    return topic ? done(Help{std::move(*topic)}) : std::nullopt;
}

// ---- lines ----------------------------------------------------------------------------

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string located(const std::string& file, int lineNo, const std::string& message) {
    return file + ':' + std::to_string(lineNo) + ": " + message;
}

void parseInto(std::string_view line, const std::string& file, int lineNo, bool console,
               ParseResult& out) {
    const LexedLine lexed = lexLine(line);
    if (!lexed.error.empty()) {
        out.errors.push_back(located(file, lineNo, lexed.error));
        return;
    }
    if (lexed.tokens.empty()) {
        return;
    }
    CommandParser parser(lexed.tokens);
    std::optional<Action> action = parser.run();
    if (!action) {
        out.errors.push_back(located(file, lineNo, parser.error()));
        return;
    }
    if (!console && std::holds_alternative<Help>(*action)) {
        out.errors.push_back(located(file, lineNo, "help is for the console prompt, not scripts"));
        return;
    }
    out.commands.push_back(Command{file, lineNo, std::string(trimLeft(line.substr(0, lexed.end))),
                                   std::move(*action)});
}

} // namespace

ParseResult parseScript(std::string_view text, std::string file) {
    ParseResult out;
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (text.substr(0, byteOrderMark.size()) == byteOrderMark) {
        text.remove_prefix(byteOrderMark.size());
    }
    int lineNo = 1;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        parseInto(text.substr(0, end), file, lineNo, false, out);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
        ++lineNo;
    }
    return out;
}

ParseResult parseLine(std::string_view line, std::string file, int lineNo) {
    ParseResult out;
    parseInto(line, file, lineNo, true, out);
    return out;
}

} // namespace app::scenario

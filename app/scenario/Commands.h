#pragma once
// The table of scenario command handlers, shared by `pursuit run` and the console.
//
// A subsystem makes its commands work by registering a handler for the command's action
// type, in standardCommands():
//
//   table.registerHandler<Press>([](Session& s, const Press& p) -> Outcome { ... });
//   table.addClearHook([](Session& s) { /* forget recorded events */ });
//   table.setScreen([](Session& s) { return /* the visible widgets as text */; });
//
// Until a command has a handler, a script using it fails to bind, with a message naming the
// subsystem it waits for ("press" is not available yet: it needs the interface widgets).

#include "app/scenario/QueryEval.h"
#include "app/scenario/ScriptAst.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace app {
class GameApp;
}

namespace app::scenario {

// What a command did: done, or failed with the line shown under the script's FAIL line.
struct Outcome {
    bool ok = true;
    std::string detail;

    static Outcome done() { return {}; }
    static Outcome failed(std::string detail) { return {false, std::move(detail)}; }
    // "expected GameData.Coins == 500, found 83886080"
    static Outcome mismatch(const std::string& expected, const std::string& found) {
        return failed("expected " + expected + ", found " + found);
    }
};

class CommandTable;

// A script's (or the console's) hold on the running app while its commands run.
class Session {
  public:
    Session(GameApp& app, const CommandTable& commands, std::ostream& out);

    GameApp& app() { return app_; }
    QueryEvaluator& queries() { return queries_; }
    // Where `print` and `screen` write.
    std::ostream& out() { return out_; }
    const CommandTable& commands() const { return commands_; }

    Outcome run(const Command& command);

  private:
    GameApp& app_;
    const CommandTable& commands_;
    std::ostream& out_;
    QueryEvaluator queries_;
};

namespace detail {
template <class T, class... Ts> constexpr std::size_t indexIn(const std::variant<Ts...>*) {
    constexpr bool matches[] = {std::is_same_v<T, Ts>...};
    for (std::size_t i = 0; i < sizeof...(Ts); ++i)
        if (matches[i])
            return i;
    return sizeof...(Ts);
}
} // namespace detail

// Position of a command's type in Action.
template <class A>
inline constexpr std::size_t actionIndex = detail::indexIn<A>(static_cast<const Action*>(nullptr));

class CommandTable {
  public:
    template <class A> using Handler = std::function<Outcome(Session&, const A&)>;
    // Bind-time checks a subsystem adds for its command (a control's name, say); each text
    // becomes a "FILE:LINE: message" error before anything runs.
    template <class A> using Checker = std::function<std::vector<std::string>(const A&)>;

    CommandTable();

    template <class A> void registerHandler(Handler<A> run, Checker<A> check = {}) {
        static_assert(actionIndex<A> < std::variant_size_v<Action>,
                      "registerHandler needs a command type of Action");
        Entry& e = entries_[actionIndex<A>];
        e.run = [run = std::move(run)](Session& s, const Action& a) {
            return run(s, std::get<A>(a));
        };
        if (check)
            e.check = [check = std::move(check)](const Action& a) { return check(std::get<A>(a)); };
        else
            e.check = nullptr;
    }
    bool has(const Action& action) const { return static_cast<bool>(entries_[action.index()].run); }
    Outcome run(Session& session, const Action& action) const;
    std::vector<std::string> check(const Action& action) const;

    // `clear`: the log's mark moves, then each subsystem forgets what it recorded.
    void addClearHook(std::function<void(Session&)> hook) {
        clearHooks_.push_back(std::move(hook));
    }
    void clearRecords(Session& session) const;

    // `screen` (and the console after each command).
    void setScreen(std::function<std::string(Session&)> screen) { screen_ = std::move(screen); }
    std::string screen(Session& session) const { return screen_(session); }

    // The bind error for a command without a handler, naming what it waits for.
    static std::string unavailableMessage(const Action& action);

  private:
    struct Entry {
        std::function<Outcome(Session&, const Action&)> run;
        std::function<std::vector<std::string>(const Action&)> check;
    };
    std::vector<Entry> entries_;
    std::vector<std::function<void(Session&)>> clearHooks_;
    std::function<std::string(Session&)> screen_;
};

// The commands of the engine and app layers: set-up, running, `call`, `set`, `move`, the
// checks on values, scenes, objects, texts and the log, `clear`, `print` and `screen`.
void registerCoreCommands(CommandTable& table);

// The services' commands: widgets, input, triggers, audio, ads, analytics, device bridge.
void registerServiceCommands(CommandTable& table);

// The shooter kit's commands: damage and kill.
void registerShooterCommands(CommandTable& table);

// Every command that works in this build: the explicit list of each layer's registrations.
CommandTable standardCommands();

} // namespace app::scenario

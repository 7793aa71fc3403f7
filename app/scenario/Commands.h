#pragma once
// The one table of scenario commands, shared by `pursuit run` and the console.
//
// Each command is one descriptor (CommandEntry): its name, help line, example, parse, bind
// and run, written together in the file of the layer that runs it:
//
//   table.add(CommandEntry{"expect missing", Section::Checking, "expect missing PATH",
//                         "no object at that path in the loaded scenes", "expect missing /A",
//                         parse, bindAs<ExpectMissing>(...), runAs<ExpectMissing>(...)});
//
// The struct a command's parse makes and its run reads is defined in the same file (the
// older commands' structs are in ScriptAst.h); Action holds it.
//
// A descriptor may come without a run when the layer that can run it is above this one; that
// layer gives it later with table.setRun(name, ...). Until then a script using it fails to
// bind with a message naming what it waits for ("touch button" is not available yet: it needs
// the touch controls). `help` is generated from the table.

#include "app/scenario/QueryEval.h"
#include "app/scenario/ScriptAst.h"
#include "engine/EngineFwd.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {
class GameApp;
}

namespace app::scenario {

// What a command did: done, or failed with the line shown under the script's FAIL line.
struct Outcome {
    bool ok = true;
    std::string detail;
    bool stopped = false; // ended early by the player (Ctrl-C at the console): no failure

    static Outcome done() { return {}; }
    static Outcome failed(std::string detail) { return {false, std::move(detail)}; }
    static Outcome interrupted(std::string detail) { return {false, std::move(detail), true}; }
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

    // Commands that run frames end early once this is set (the console's Ctrl-C); scripts
    // leave it empty.
    void setInterrupt(const std::atomic<bool>* flag) { interrupt_ = flag; }
    bool interrupted() const { return interrupt_ && interrupt_->load(); }

    // Set by `quit` at the console.
    bool quitRequested = false;

  private:
    GameApp& app_;
    const CommandTable& commands_;
    std::ostream& out_;
    QueryEvaluator queries_;
    const std::atomic<bool>* interrupt_ = nullptr;
};

class ArgReader;
class BindContext;

// Where a command appears in `help`.
enum class Section { SetUp, Running, Acting, Checking, Console };
std::string_view sectionTitle(Section section);

using ParseFn = std::function<std::optional<Action>(ArgReader&)>;
using BindFn = std::function<void(const Action&, BindContext&)>;
using RunFn = std::function<Outcome(Session&, const Action&)>;

struct CommandEntry {
    std::string name{}; // the leading bare words that select it: "expect no sound"
    Section section = Section::Running;
    std::string syntax{};  // the help line's form: "expect no sound NAME"
    std::string summary{}; // what it does, after the form
    std::string example{}; // a line that parses (and binds where it can)
    ParseFn parse{};       // the words after the name
    BindFn bind{};         // checks against the registry before anything runs; may be empty
    RunFn run{};           // empty until the layer that runs it gives it (setRun)
    std::string needs{};   // what an empty run waits for: "the touch controls"
    bool consoleOnly = false;
    std::string details{}; // further lines for `help NAME`
};

// Adapters from a typed function to the descriptor's erased ones.
template <class A, class F> RunFn runAs(F f) {
    return [f = std::move(f)](Session& s, const Action& a) { return f(s, *a.get<A>()); };
}
template <class A, class F> BindFn bindAs(F f) {
    return [f = std::move(f)](const Action& a, BindContext& b) { f(*a.get<A>(), b); };
}

class CommandTable {
  public:
    CommandTable();

    void add(CommandEntry entry);
    // Gives a descriptor's run from the layer that can run it.
    void setRun(const std::string& name, RunFn run);
    const std::vector<CommandEntry>& entries() const { return entries_; }
    const CommandEntry* find(std::string_view name) const;

    bool has(const Command& command) const;
    Outcome run(Session& session, const Command& command) const;
    // The bind error for a command without a run, naming what it waits for.
    std::string unavailableMessage(const Command& command) const;

    // `clear`: the log's mark moves, then each subsystem forgets what it recorded.
    void addClearHook(std::function<void(Session&)> hook) {
        clearHooks_.push_back(std::move(hook));
    }
    void clearRecords(Session& session) const;

    // `screen` (and the console after each command).
    void setScreen(std::function<std::string(Session&)> screen) { screen_ = std::move(screen); }
    std::string screen(Session& session) const { return screen_(session); }

  private:
    std::vector<CommandEntry> entries_;
    std::map<std::string, std::size_t, std::less<>> byName_;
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

// The game's commands: `play` (and `levels` at the console).
void registerGameCommands(CommandTable& table);

// The console prompt's own commands: help, quit, ls, find, levels, log.
void registerConsoleCommands(CommandTable& table);

// The touch controls' runs of `touch button` and `touch axis` (TouchCommands.cpp).
void registerTouchCommands(CommandTable& table);

// `autoplay`: the bot plays the loaded level (AutoplayCommand.cpp).
void registerAutoplayCommands(CommandTable& table);

// `help`: every command by section; `help NAME`: the commands whose name starts with NAME's
// words, in full with an example. Unknown topics say so.
// A command's help; for a topic that names no command but a registered type ("CarController")
// or one of its members ("CarController.throttle"), the type's fields and operations with
// their help lines.
std::string helpText(const CommandTable& table, const std::string& topic,
                     const engine::meta::Registry* registry = nullptr);

// Where the log's lines go at the console: warnings and errors always, the diagnostic lines
// (start-up, ads, analytics) only with `log on`.
void echoLog(Session& session, bool diagnostics);

// Every command of this build: the explicit list of each layer's registrations.
CommandTable standardCommands();

// The standard table, made once: what parsing uses when no table is given.
const CommandTable& languageCommands();

} // namespace app::scenario

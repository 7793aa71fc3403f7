#include "app/Console.h"

#include "app/scenario/Binder.h"
#include "app/scenario/ScriptParser.h"
#include "engine/loop/Engine.h"
#include "engine/scene/World.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <istream>
#include <ostream>
#include <string_view>

#include <signal.h>

namespace app {

namespace {

// Ctrl-C reaches the console through this flag alone: a signal handler may touch nothing
// but a lock-free atomic. Only the console installs the handler, for as long as it runs.
std::atomic<bool> interruptFlag{false};

extern "C" void onInterrupt(int) {
    interruptFlag.store(true);
}

// SIGINT sets the flag instead of ending the process, for as long as it lives. Without
// SA_RESTART a read at the prompt returns, so a Ctrl-C there is seen at once.
class InterruptGuard {
  public:
    InterruptGuard() {
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        installed_ = ::sigaction(SIGINT, &action, &previous_) == 0;
    }
    ~InterruptGuard() {
        if (installed_)
            ::sigaction(SIGINT, &previous_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

  private:
    struct sigaction previous_ {};
    bool installed_ = false;
};

const char* const openingLines =
    "Pursuit at a text prompt. The game stands still between commands: time passes only\n"
    "with `frames N` or `wait 2.5s` (or `wait-until ...`); Ctrl-C stops a long one.\n"
    "Press a button by its label (`press Play`; a button that opens another screen runs\n"
    "the one frame that loads it), or start a level at once with\n"
    "`play CHAPTER LEVEL` (`levels` lists them). `ls` and `find WORD` show what is in the\n"
    "scene, `print` shows a value, `help` lists every command, `quit` leaves (progress is\n"
    "saved).\n";

} // namespace

Console::Console(GameApp& app, const scenario::CommandTable& commands, std::istream& in,
                 std::ostream& out)
    : app_(app), commands_(commands), in_(in), out_(out), session_(app, commands, out) {}

void Console::boot() {
    if (std::optional<std::string> error = app_.loadScene(0))
        out_ << "cannot boot: " << *error << "\n";
    showScreen();
}

void Console::showScreen() {
    const std::string screen = commands_.screen(session_);
    out_ << screen;
    // Only headers: a cutscene, a fade or a loading screen is running, and the prompt waits.
    if (screen.find("[canvas ") != std::string::npos && screen.find("\n  ") == std::string::npos)
        out_ << "(nothing shown yet: time passes only with wait or frames, e.g. wait 2s)\n";
}

bool Console::handle(const std::string& raw) {
    ++lineNo_;
    // Read in place: a line may be very long.
    std::string_view line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    const std::size_t start = line.find_first_not_of(" \t");
    const std::string_view word =
        start == std::string_view::npos ? std::string_view() : line.substr(start);
    if (word == "exit") // what a shell would take
        return false;

    scenario::ParseResult parsed = scenario::parseLine(line, "input", lineNo_, commands_);
    for (const std::string& e : parsed.errors)
        out_ << e << "\n";
    if (parsed.commands.empty())
        return true;
    const scenario::Command& command = parsed.commands.front();
    const scenario::Binder binder(GameApp::registry(), commands_);
    const std::vector<std::string> errors = binder.bind(command);
    for (const std::string& e : errors)
        out_ << e << "\n";
    if (!errors.empty())
        return true;

    const scenario::Outcome outcome = session_.run(command);
    if (session_.quitRequested)
        return false;
    if (outcome.stopped)
        out_ << outcome.detail << "\n";
    else if (!outcome.ok)
        out_ << "FAIL " << command.text << "\n  " << outcome.detail << "\n";
    else if (command.text.rfind("expect", 0) == 0 || command.text.rfind("wait-until", 0) == 0)
        out_ << "ok\n";
    // A button that changes the scene only asks for the load; a player expects to see the next
    // screen, so the console runs the one frame that performs it (scripts keep frame control).
    engine::Engine& engine = app_.engine();
    if (outcome.ok && engine.world().hasPendingLoad()) {
        engine.frame();
        out_ << "(one frame ran to load the next scene)\n";
    }
    const scenario::CommandEntry* entry = commands_.find(command.name);
    if (!command.action.is<scenario::Screen>() && entry && !entry->consoleOnly)
        showScreen();
    return true;
}

bool Console::promptInterrupted(bool& armed) {
    in_.clear();
    if (&in_ == &std::cin)
        std::clearerr(stdin);
    if (armed)
        return true;
    out_ << "\n(Ctrl-C again, or quit, to leave)\n";
    armed = true;
    return false;
}

int Console::run() {
    const InterruptGuard guard;
    session_.setInterrupt(&interruptFlag);
    scenario::echoLog(session_, false);
    out_ << openingLines;
    boot();
    std::string line;
    bool armed = false; // a Ctrl-C was the last thing: one more at the prompt quits
    while (true) {
        // Waiting on the player: what the last command committed is recorded beside the store
        // now, so that a damaged log cannot lose it silently while the game sits idle.
        app_.prefs().makeDurable();
        out_ << "> " << std::flush;
        interruptFlag.store(false);
        const bool read = static_cast<bool>(std::getline(in_, line));
        if (interruptFlag.exchange(false)) {
            if (promptInterrupted(armed))
                break;
            continue;
        }
        if (!read) {
            out_ << "\n";
            break;
        }
        armed = false;
        if (!handle(line))
            break;
        armed = interruptFlag.exchange(false);
    }
    session_.setInterrupt(nullptr);
    const bool saving = app_.prefs().saving();
    app_.quit();
    if (!saving)
        out_ << "bye: progress not saved (this game ran without saving)\n";
    else if (const std::size_t unsaved = app_.prefs().unsavedAtClose(); unsaved > 0)
        out_ << "bye: " << unsaved << " changes could not be saved\n";
    else
        out_ << "bye: progress saved\n";
    return 0;
}

} // namespace app

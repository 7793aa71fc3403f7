/*
 * Turns script files into pass or fail lines and an exit status. Each file is read, parsed and
 * bound into a `Script` that carries its own errors, and one script with errors stops the whole
 * batch before anything runs. Otherwise the scripts run one after another in child processes,
 * where `runScriptOn` builds an app on the chosen store and feeds commands to a session until one
 * fails. The parent picks the temporary store and reports crashes; the child prints the ok or FAIL
 * lines.
 */
#include "app/scenario/Runner.h"

#include "app/scenario/Binder.h"
#include "app/scenario/ScriptParser.h"
#include "app/scenario/ScriptProcess.h"
#include "app/scenario/TemporaryStore.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <sstream>

#include <unistd.h>

namespace app::scenario {

namespace {

// The line number of a "FILE:LINE: message" error, for ordering a script's errors.
int lineOf(const std::string& error, const std::string& file) {
    // An error without the "FILE:" prefix gets 0 and so sorts ahead of the numbered ones.
    if (error.compare(0, file.size() + 1, file + ":") != 0)
        return 0;
    // `atoi` stops at the second colon: for file "a.scn", "a.scn:12: bad" is read from offset 6
    // and gives 12.
    return std::atoi(error.c_str() + file.size() + 1);
}

std::string trimmedRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// Empty text prints nothing, and a final newline adds no blank line.
void printIndented(std::ostream& out, const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        out << "  " << line << "\n";
}

} // namespace

engine::WallClock scriptClock() {
    return *engine::WallClock::parseIso("2026-01-01T00:00:00+00:00");
}

Runner::Runner(RunOptions options, CommandTable commands)
    : options_(std::move(options)), commands_(std::move(commands)) {}

Script Runner::prepare(std::string_view text, const std::string& name) const {
    Script script;
    script.name = name;
    ParseResult parsed = parseScript(text, name, commands_);
    std::vector<std::string> errors = std::move(parsed.errors);
    const Binder binder(GameApp::registry(), commands_);
    // Binding goes ahead even after parse errors, so one pass lists both kinds.
    for (std::string& e : binder.bind(parsed.commands))
        errors.push_back(std::move(e));
    // Stable, so on the same line parse errors stay ahead of bind errors.
    std::stable_sort(errors.begin(), errors.end(), [&](const std::string& a, const std::string& b) {
        return lineOf(a, name) < lineOf(b, name);
    });
    script.errors = std::move(errors);
    script.commands = std::move(parsed.commands);
    return script;
}

Script Runner::load(const std::string& file) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // The failure travels as a script error, so `run` counts an unreadable file like one that
        // does not parse.
        Script script;
        script.name = file;
        script.errors.push_back(file + ": cannot read the file");
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return prepare(text.str(), file);
}

std::filesystem::path Runner::temporaryStore() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    // The process id separates concurrent runners and the counter separates scripts within one:
    // process 4321 makes pursuit-run-4321-1.db, then pursuit-run-4321-2.db.
    ++storesMade_;
    return dir / ("pursuit-run-" + std::to_string(::getpid()) + "-" + std::to_string(storesMade_) +
                  ".db");
}

std::unique_ptr<GameApp> Runner::newApp(engine::Prefs prefs) const {
    AppSettings settings;
    settings.contentRoot = options_.contentRoot;
    return std::make_unique<GameApp>(std::move(settings), std::move(prefs), scriptClock());
}

bool Runner::runScript(const Script& script, std::ostream& out, std::ostream& err) {
    std::optional<TemporaryStore> temporary;
    if (!options_.prefsFile)
        temporary.emplace(temporaryStore());
    // No parent is waiting to hear which line is running, so the line callback does nothing.
    ChildIo io{out, err, [](int) {}};
    return runScriptOn(script, temporary ? &temporary->path() : nullptr, io);
}

// A null `temporary` requires `options_.prefsFile` to be set, since it is then dereferenced; both
// callers ensure this.
bool Runner::runScriptOn(const Script& script, const std::filesystem::path* temporary,
                         ChildIo& io) {
    engine::Prefs prefs = engine::Prefs::inMemory();
    if (!temporary) {
        std::string report;
        prefs = engine::Prefs::openFile(*options_.prefsFile, &report);
        if (!report.empty())
            io.err << report << "\n";
    } else {
        std::string report;
        prefs = engine::Prefs::openFile(*temporary, &report);
        // A temporary path would make the output differ between runs, so it is not named.
        if (!report.empty())
            io.err << "the temporary store could not be used; running in memory\n";
    }

    // Made before the app, so the app's engine never outlives the trace it reports to.
    std::optional<FrameTrace> trace;
    if (options_.trace)
        trace.emplace(*options_.trace, &io.out, temporary ? *temporary : *options_.prefsFile);
    std::unique_ptr<GameApp> app = newApp(std::move(prefs));
    Session session(*app, commands_, io.out);
    for (const Command& command : script.commands) {
        // Reported before the command runs, so that a crash is blamed on the line that was
        // running.
        io.atLine(command.line);
        // The engine is asked for anew at each command, because a restart may have replaced it.
        if (trace)
            trace->follow(app->engine(), command.line);
        const Outcome outcome = session.run(command);
        if (outcome.ok)
            continue;
        io.out << "FAIL " << command.file << ":" << command.line << ": "
               << trimmedRight(command.text) << "\n";
        printIndented(io.out, outcome.detail);
        // The first failed command ends the script; the trace is neither finished nor compared.
        app->quit();
        return false;
    }
    // Must come before `quit`, while the engine is still running. A script whose commands all
    // passed can still fail below on a trace difference.
    if (trace)
        trace->finish(app->engine());
    app->quit();
    if (const std::optional<std::string> difference = trace ? trace->difference() : std::nullopt) {
        io.out << "FAIL " << script.name << ": " << *difference << "\n";
        return false;
    }
    io.out << "ok " << script.name << "\n";
    return true;
}

bool Runner::runIsolated(const Script& script, std::ostream& out, std::ostream& err) {
    // The store path is chosen here, so every child gets a new one, and removed here, so a
    // crashed child leaves none behind.
    std::optional<TemporaryStore> temporary;
    if (!options_.prefsFile)
        temporary.emplace(temporaryStore());
    const std::filesystem::path* path = temporary ? &temporary->path() : nullptr;
    const ChildRun run = runInChild(
        [this, &script, path](ChildIo& io) { return runScriptOn(script, path, io); }, out, err);
    // A child that ended by itself has already printed its ok or FAIL line, so only a crash needs
    // one here.
    if (run.end != ChildRun::End::Crashed)
        return run.end == ChildRun::End::Passed;
    out << "FAIL " << script.name << ": crashed ("
        << (run.signal != 0 ? "signal " + std::to_string(run.signal)
                            : "exit status " + std::to_string(run.exitStatus))
        << ") after line " << run.line << "\n";
    out.flush();
    return false;
}

int Runner::run(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    std::vector<Script> scripts;
    std::size_t broken = 0;
    for (const std::string& file : files) {
        scripts.push_back(load(file));
        // Counts scripts, not errors: a file with three errors adds one.
        if (!scripts.back().errors.empty())
            ++broken;
        for (const std::string& e : scripts.back().errors)
            out << e << "\n";
    }
    if (broken > 0) {
        out << "nothing was run: " << broken << " script(s) have errors\n";
        out << "0 passed, " << broken << " failed\n";
        return 1;
    }
    std::size_t passed = 0;
    for (const Script& script : scripts)
        if (runIsolated(script, out, err))
            ++passed;
    // An empty file list gives "0 passed, 0 failed" and exit status 0.
    const std::size_t failed = scripts.size() - passed;
    out << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

} // namespace app::scenario

#pragma once
// `pursuit run`: parses and binds every script before anything runs, then runs each on a new
// app, as a newly started process would: a fresh store in a temporary file (or the one
// --prefs names), the wall clock at 2026-01-01T00:00:00+00:00, seed 0, 60 fps.
//
// Output, the same on every run of the same scripts:
//   ok tests/scenarios/coins.scn
//   FAIL tests/scenarios/coins.scn:7: expect GameData.Coins == 500
//     expected GameData.Coins == 500, found 83886080
//   1 passed, 1 failed
// Parse and bind errors ("FILE:LINE: message") are listed first, and then nothing runs.
// Each script runs in a child process and its lines are passed on as they are written, so a
// script that crashes the process is reported, after what it printed, as
//   FAIL tests/scenarios/coins.scn: crashed (signal 11) after line 12
// and counts as failed while the scripts after it still run.

#include "app/GameApp.h"
#include "app/scenario/Commands.h"
#include "app/scenario/ScriptAst.h"
#include "app/scenario/ScriptProcess.h"
#include "app/scenario/TraceHash.h"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace app::scenario {

struct RunOptions {
    // Every script runs on this store instead of a fresh temporary one.
    std::optional<std::filesystem::path> prefsFile;
    std::filesystem::path contentRoot = PURSUIT_CONTENT_DIR;
    // `--trace-hash` / `--trace-compare`: each script's frames hashed (TraceHash.h).
    std::optional<TraceSettings> trace = std::nullopt;
};

// A script read, parsed and bound, ready to run.
struct Script {
    std::string name; // the path as given
    std::vector<Command> commands;
    std::vector<std::string> errors; // "FILE:LINE: message"
};

class Runner {
  public:
    explicit Runner(RunOptions options = {}, CommandTable commands = standardCommands());

    // Later subsystems make their commands work here (see CommandTable).
    CommandTable& commands() { return commands_; }

    // Reads, parses and binds one script file.
    Script load(const std::string& file) const;
    // Parses and binds script text.
    Script prepare(std::string_view text, const std::string& name) const;

    // Runs one bound script on a new app; prints what it prints, then `ok NAME` or its FAIL
    // lines. True when it passed. A damaged --prefs store is reported to `err`.
    bool runScript(const Script& script, std::ostream& out, std::ostream& err);
    // The same in a child process: a script that crashes it prints
    // `FAIL NAME: crashed (signal N) after line L`, L being the line that was running.
    bool runIsolated(const Script& script, std::ostream& out, std::ostream& err);

    // `pursuit run FILE...`: the exit status (0 all passed, 1 otherwise).
    int run(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

    // A fresh app as each script starts it, on `prefs`.
    std::unique_ptr<GameApp> newApp(engine::Prefs prefs) const;

  private:
    std::filesystem::path temporaryStore();
    // Runs the script on the temporary store at `temporary`, or on --prefs when null.
    bool runScriptOn(const Script& script, const std::filesystem::path* temporary, ChildIo& io);

    RunOptions options_;
    CommandTable commands_;
    int storesMade_ = 0;
};

// The wall clock every script starts with.
engine::WallClock scriptClock();

} // namespace app::scenario

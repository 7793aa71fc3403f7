/*
 * Plays random moves in a child process, so that a crash there still leaves the parent able to
 * report it. The child splits the events into rounds, each with its own app, store and seed, and
 * writes each line to a journal file before running it. The parent picks the journal's path, waits
 * for the child, and prints the journal as a replay script if the soak did not pass. The journal
 * is emptied at the start of a round, so it holds the latest one alone.
 */
#include "app/Monkey.h"

#include "app/GameApp.h"
#include "app/MonkeyMoves.h"
#include "app/scenario/Runner.h"
#include "app/scenario/ScriptProcess.h"
#include "app/scenario/TemporaryStore.h"
#include "app/scenario/TraceHash.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <ostream>

namespace app {

namespace {

using scenario::ChildIo;
using scenario::ChildRun;

// Each round's own seed, spread from the soak's so neighbouring rounds share nothing.
std::uint64_t roundSeed(std::uint64_t seed, std::int64_t round) {
    // Round 0 leaves the seed itself unchanged by the XOR; later products may wrap, which is well
    // defined for unsigned numbers.
    MonkeyRandom mix(seed ^ (static_cast<std::uint64_t>(round) * 0x9e3779b97f4a7c15ULL));
    return mix.next();
}

std::filesystem::path temporaryPath(const std::string& suffix) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    return dir / ("pursuit-monkey-" + std::to_string(::getpid()) + suffix);
}

// The round's script as it grows, one write a line, so a crash loses none of it.
class Journal {
  public:
    // If the file cannot be opened, fd_ is negative: add then writes nothing but goes on counting
    // lines.
    explicit Journal(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)) {}
    ~Journal() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void restart() {
        lines_ = 0;
        // Truncating does not move the write position. Without the seek, the next line would land
        // at the old offset, behind a gap of zero bytes.
        if (fd_ >= 0 && ::ftruncate(fd_, 0) == 0)
            ::lseek(fd_, 0, SEEK_SET);
    }
    // The line's number in the script.
    int add(const std::string& line) {
        const std::string text = line + "\n";
        // A failed write gives up the file for the rest of the soak. exchange leaves -1 behind, so
        // neither a later add nor the destructor uses the closed descriptor.
        if (fd_ >= 0 && ::write(fd_, text.data(), text.size()) < 0)
            ::close(std::exchange(fd_, -1));
        return ++lines_;
    }

  private:
    int fd_;
    int lines_ = 0;
};

std::string commandLine(const MonkeyOptions& o) {
    std::string line =
        "pursuit monkey --seed " + std::to_string(o.seed) + " --events " + std::to_string(o.events);
    if (o.scene)
        line += " --scene " + std::to_string(*o.scene);
    // Named just when it differs from the default, to keep the printed command short.
    if (o.round != MonkeyOptions{}.round)
        line += " --round " + std::to_string(o.round);
    return line;
}

// One round in the child: a new app on a new store, its opening lines, then its events.
class Round {
  public:
    Round(const MonkeyOptions& o, scenario::Runner& runner, ChildIo& io, Journal& journal,
          std::int64_t index, std::int64_t firstEvent)
        : options_(o), runner_(runner), io_(io), journal_(journal), index_(index),
          firstEvent_(firstEvent), moves_(roundSeed(o.seed, index), o.scene),
          store_(temporaryPath(".db")), keys_(store_.path()) {}

    // False when it stopped (the reason printed); the events run so far are counted in `ran`.
    bool run(std::int64_t events, std::int64_t& ran) {
        std::string report;
        app_ = runner_.newApp(engine::Prefs::openFile(store_.path(), &report));
        session_.emplace(*app_, runner_.commands(), silent_);
        journal_.restart();
        journal_.add("# " + commandLine(options_) + ": round " + std::to_string(index_ + 1) +
                     ", events from " + std::to_string(firstEvent_));
        // Opening lines count as event 0 and do not add to `ran`, but an error in one ends the
        // round like any other.
        for (const std::string& line : moves_.opening())
            if (!step(line, 0))
                return false;
        for (std::int64_t e = 0; e < events; ++e) {
            const std::int64_t event = firstEvent_ + e;
            if (!step(moves_.next(*app_), event))
                return false;
            // Reached after the step succeeded, so the event that stops a round is not counted.
            ++ran;
        }
        // The hash needs the engine, which quit destroys, so it is taken first.
        finalHash_ = scenario::stateHash(app_->engine(), &keys_);
        app_->quit();
        return true;
    }
    std::uint64_t finalHash() const { return finalHash_; }

  private:
    bool step(const std::string& line, std::int64_t event) {
        // The line is written and the event number passed on before the command runs. If the
        // command crashes the process, the journal already ends with it and the parent knows the
        // event.
        const int number = journal_.add(line);
        io_.atLine(static_cast<int>(event));
        const scenario::Script script = runner_.prepare(line, "monkey");
        if (!script.errors.empty() || script.commands.size() != 1)
            return stop(event, number,
                        "its line does not bind: " +
                            (script.errors.empty() ? line : script.errors.front()));
        const scenario::Outcome outcome = session_->run(script.commands.front());
        if (!outcome.ok)
            return stop(event, number, "its action was refused: " + outcome.detail);
        const std::vector<engine::LogLine>& lines = app_->log().lines();
        // If the log has become shorter, the index drops to its end: 40 seen with 25 left becomes
        // 25, and lines added from there on are looked at instead of being skipped up to 40.
        logSeen_ = std::min(logSeen_, lines.size());
        for (; logSeen_ < lines.size(); ++logSeen_)
            if (lines[logSeen_].level == engine::LogLevel::Error)
                return stop(event, number, "a failed engine check: " + lines[logSeen_].text);
        return true;
    }

    // Returns false in each case, so a caller can report and leave in one statement.
    bool stop(std::int64_t event, int line, const std::string& why) {
        io_.out << "monkey: seed " << options_.seed << ": stopped at event " << event << " (round "
                << index_ + 1 << ", line " << line << " of the script below): " << why << "\n";
        return false;
    }

    const MonkeyOptions& options_;
    scenario::Runner& runner_;
    ChildIo& io_;
    Journal& journal_;
    std::int64_t index_;
    std::int64_t firstEvent_;
    MonkeyMoves moves_;
    // The order of these members matters: keys_ is built from this store's path, and members are
    // destroyed in reverse, so the session goes before the app it refers to, and the app before
    // its store.
    scenario::TemporaryStore store_;
    scenario::StoreKeys keys_;
    std::ostream silent_{nullptr}; // `print` and `screen` are never drawn
    std::unique_ptr<GameApp> app_;
    std::optional<scenario::Session> session_;
    std::size_t logSeen_ = 0;
    std::uint64_t finalHash_ = 0;
};

bool soak(const MonkeyOptions& o, const std::filesystem::path& journalFile, ChildIo& io) {
    scenario::Runner runner(scenario::RunOptions{std::nullopt, o.contentRoot, std::nullopt});
    Journal journal(journalFile);
    std::int64_t ran = 0;
    std::int64_t round = 0;
    std::uint64_t hash = 0;
    while (ran < o.events) {
        // The last round takes what is left: 2500 events in rounds of 1000 run as 1000, 1000 and
        // 500, starting at events 1, 1001 and 2001.
        const std::int64_t events = std::min(o.round, o.events - ran);
        Round r(o, runner, io, journal, round, ran + 1);
        if (!r.run(events, ran))
            return false;
        hash = r.finalHash();
        ++round;
    }
    io.out << "monkey: seed " << o.seed << ": " << ran << " events in " << round
           << " rounds, no crash and no failed check; final state " << scenario::hashText(hash)
           << "\n";
    return true;
}

long peakChildMegabytes() {
    // Counts children that have ended and been waited for, so it is asked after runInChild. Linux
    // gives the peak in kilobytes: 204800 becomes 200 MB.
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err) {
    MonkeyOptions o = options;
    // A round of 0 would run no events, and the loop in soak would never reach its total.
    o.round = std::max<std::int64_t>(1, o.round);
    const std::filesystem::path journal = temporaryPath(".scn");
    const ChildRun run = scenario::runInChild(
        [&o, &journal](ChildIo& io) { return soak(o, journal, io); }, out, err);
    // A crashed child cannot print its own report. run.line carries the number last given to
    // atLine, which is the event, not a line of the script.
    if (run.end == ChildRun::End::Crashed)
        out << "monkey: seed " << o.seed << ": crashed ("
            << (run.signal != 0 ? "signal " + std::to_string(run.signal)
                                : "exit status " + std::to_string(run.exitStatus))
            << ") at event " << run.line << " (the last line of the script below)\n";
    std::error_code ec;
    // Done whether the soak passed or not, and before the journal is removed. A failed copy is
    // reported but does not change the result.
    if (!o.replayFile.empty() &&
        !std::filesystem::copy_file(journal, o.replayFile,
                                    std::filesystem::copy_options::overwrite_existing, ec))
        err << "pursuit monkey: cannot write " << o.replayFile.string() << ": " << ec.message()
            << "\n";
    out << "monkey: peak memory " << peakChildMegabytes() << " MB\n";
    if (run.end != ChildRun::End::Passed) {
        // Streamed: a long round's script need not fit in memory twice.
        std::ifstream script(journal, std::ios::binary);
        out << "# replay: save the lines below as a .scn file and run `pursuit run FILE`\n";
        // Streaming an empty buffer would set out's fail state and silence later output, hence the
        // peek.
        if (script.peek() != std::ifstream::traits_type::eof())
            out << script.rdbuf();
    }
    std::filesystem::remove(journal, ec);
    return run.end == ChildRun::End::Passed ? 0 : 1;
}

} // namespace app

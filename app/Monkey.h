#pragma once
// `pursuit monkey --seed S --events N [--scene K]`: a soak of random but valid player actions
// (MonkeyMoves), run in a child process so that a crash, a sanitizer report or a failed
// engine check stops it with a report instead of taking the command down.
//
// The events run in rounds: each round is a new app on a new store, exactly as `pursuit run`
// starts a script, so a round's lines are a scenario script that replays it. When the soak
// stops, that script (the events of the round so far, its last line the one that stopped
// it) is printed with the seed and the event:
//
//   monkey: seed 7: crashed (signal 11) at event 1234 (round 3, line 37 of the script below)
//   # pursuit monkey --seed 7 --events 20000: round 3, events 1001 to 1234
//   seed 532113
//   boot
//   press "/Canvas/Menu/Play"
//   ...
//
// A soak that ends well prints its summary and the state hash at its end, which `pursuit run
// --trace-hash` of the last round's script (--replay FILE) prints as its `final` line.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

struct MonkeyOptions {
    std::uint64_t seed = 0;
    std::int64_t events = 10'000;
    std::optional<int> scene; // stay in this scene (0 to 6)
    std::int64_t round = 500; // events per round
    std::filesystem::path contentRoot = PURSUIT_CONTENT_DIR;
    std::filesystem::path replayFile; // the last round's script is written here (empty: not)
};

// The exit status: 0 when every event ran, 1 when the soak stopped.
int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err);

} // namespace app

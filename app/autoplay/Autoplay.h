#pragma once
// `pursuit autoplay CHAPTER LEVEL [--seed S]` and the scenario command `autoplay`: the bot
// (Bot.h) plays a level from its objective dialog to its result with the touch controls and
// the dialog buttons alone, and prints what it took:
//
//   autoplay 0 2 (seed 0): level complete after 41.2 s of game time; 14 shots, 11 hits;
//   health 88
//
// The exit status is 0 only when it reached what the level asks: a win for a mission level;
// in free mode two minutes of taking civilians down and picking up their coins, then Pause
// and the main menu; in an endless level at least the objective's number down, then the
// fall that ends it.

#include "app/autoplay/Bot.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace app::scenario {
class Session;
}

namespace app::autoplay {

struct AutoplayOptions {
    int chapter = 0;
    int level = 1;
    std::uint64_t seed = 0;
    std::filesystem::path contentRoot = PURSUIT_CONTENT_DIR;
    double limitSeconds = 600; // of game time from the objective confirmed
    bool trace = false;        // a line a second of what the bot sees and does, to err
};

// What the level asks the bot to reach (chapter and level as `play` numbers them).
Aim aimFor(int chapter, int level);

// Plays the level the session has loaded (waiting for its objective dialog).
Report playLoadedLevel(scenario::Session& session, Aim aim, double limitSeconds,
                       std::ostream* trace = nullptr);

// The printed line's figures: "level complete after 41.2 s of game time; 14 shots, ...".
std::string describe(const Report& report);

// The command: a fresh app on a temporary store, the level entered as `play` enters it.
int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

} // namespace app::autoplay

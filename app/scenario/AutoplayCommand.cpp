// `autoplay [within 600s]`: the bot plays the level that is loaded, from its objective dialog
// to its result, with the touch controls and the dialog buttons alone (app/autoplay), and
// prints its figures; the line fails unless it reached what the level asks.

#include "app/autoplay/Autoplay.h"
#include "app/scenario/ArgReader.h"
#include "app/scenario/Commands.h"
#include "game/state/GameManager.h"

#include <ostream>

namespace app::scenario {

namespace {

struct Autoplay {
    double limitSeconds = 600;
    bool trace = false; // a line a second of what the bot sees and does
};

std::optional<Action> parseAutoplay(ArgReader& r) {
    Autoplay a;
    if (r.accept("within")) {
        const std::optional<double> limit = r.duration("a time limit after within, like 300s");
        if (!limit)
            return std::nullopt;
        a.limitSeconds = *limit;
    }
    a.trace = r.accept("trace");
    return r.done(a);
}

Outcome autoplayLevel(Session& s, const Autoplay& a) {
    const int chapter = game::GameManager::currentChapter();
    const int level = game::GameManager::Instance().CurrentLevel;
    const autoplay::Report r = autoplay::playLoadedLevel(
        s, autoplay::aimFor(chapter, level), a.limitSeconds, a.trace ? &s.out() : nullptr);
    s.out() << "autoplay " << chapter << " " << level << ": " << autoplay::describe(r) << "\n";
    if (!r.reached)
        return Outcome::failed("the bot did not reach its outcome: " + autoplay::describe(r));
    return Outcome::done();
}

} // namespace

void registerAutoplayCommands(CommandTable& t) {
    t.add({"autoplay",
           Section::Acting,
           "autoplay [within 600s] [trace]",
           "the bot plays the loaded level to its result with the touch controls and the dialog "
           "buttons, and prints its game time, shots, hits and health left",
           "autoplay within 300s",
           parseAutoplay,
           {},
           runAs<Autoplay>(autoplayLevel),
           {},
           false,
           "  `trace` prints a line a second of what the bot sees and does.\n"
           "  Fails unless it wins a mission level, leaves free mode by the main menu after two\n"
           "  minutes, or falls in an endless level after the objective's number are down."});
}

} // namespace app::scenario

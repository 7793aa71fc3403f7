/*
 * Runs the bot through one level from the command line and reports the result. runAutoplay()
 * builds a fresh app on a temporary store, brings it into the level with a short generated script,
 * then lets the bot play through the same session. It returns 2 when the script cannot be prepared
 * or a command fails, 1 when the bot misses its aim and 0 when it reaches it.
 */
#include "app/autoplay/Autoplay.h"

#include "app/GameApp.h"
#include "app/scenario/Runner.h"
#include "app/scenario/TemporaryStore.h"

#include <unistd.h>

#include <iomanip>
#include <ostream>
#include <sstream>

namespace app::autoplay {

namespace {

constexpr int freePlayChapter = 3;

std::filesystem::path temporaryStore() {
    std::error_code ec;
    // The error code overload does not throw; a failed lookup falls back to /tmp.
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    // The process id keeps runs going on at the same time on separate stores.
    return dir / ("pursuit-autoplay-" + std::to_string(::getpid()) + ".db");
}

} // namespace

// This is only the starting aim: the bot turns Win into Endless when the objective dialog says "at
// least".
Aim aimFor(int chapter, int level) {
    if (chapter == freePlayChapter)
        return level == 1 ? Aim::FreeMode : Aim::Endless;
    return Aim::Win;
}

Report playLoadedLevel(scenario::Session& session, Aim aim, double limitSeconds,
                       std::ostream* trace) {
    Bot bot(session, aim);
    bot.setTrace(trace);
    return bot.play(limitSeconds);
}

// std::fixed stays in force to the end, so a health of 87.6 is printed as 88.
std::string describe(const Report& r) {
    std::ostringstream s;
    s << r.outcome << " after " << std::fixed << std::setprecision(1) << r.gameSeconds
      << " s of game time; " << r.shots << (r.shots == 1 ? " shot, " : " shots, ") << r.hits
      << (r.hits == 1 ? " hit" : " hits") << "; " << r.kills << " down; health "
      << std::setprecision(0) << r.health;
    return s.str();
}

int runAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err) {
    scenario::Runner runner(scenario::RunOptions{std::nullopt, o.contentRoot, std::nullopt});
    // Declared before the app and the session on purpose: locals go in reverse order, so the
    // session ends before the app it refers to, and the app before its store.
    const scenario::TemporaryStore store(temporaryStore());
    std::string report;
    std::unique_ptr<GameApp> app = runner.newApp(engine::Prefs::openFile(store.path(), &report));
    // A stream without a buffer drops what is written to it, so the session's own output does not
    // mix with the report.
    std::ostream silent(nullptr);
    scenario::Session session(*app, runner.commands(), silent);
    const std::string opening = "seed " + std::to_string(o.seed) + "\nboot\nplay " +
                                std::to_string(o.chapter) + " " + std::to_string(o.level) + "\n";
    const scenario::Script script = runner.prepare(opening, "autoplay");
    for (const std::string& e : script.errors)
        err << e << "\n";
    if (!script.errors.empty())
        return 2;
    // Each command needs the one before it, so the first failure ends the run.
    for (const scenario::Command& c : script.commands) {
        const scenario::Outcome outcome = session.run(c);
        if (!outcome.ok) {
            err << "pursuit autoplay: " << c.text << ": " << outcome.detail << "\n";
            return 2;
        }
    }
    const Report r = playLoadedLevel(session, aimFor(o.chapter, o.level), o.limitSeconds,
                                     o.trace ? &err : nullptr);
    out << "autoplay " << o.chapter << " " << o.level << " (seed " << o.seed << "): " << describe(r)
        << "\n";
    app->quit();
    return r.reached ? 0 : 1;
}

} // namespace app::autoplay

#pragma once
// A test's script played on the live page (?play=FILE): the game runs in real time and is
// drawn as a player sees it, and between two animation frames the script's next lines run.
// `wait 1.5s` and `frames N` let the game play on for that long, `until QUERY OP VALUE
// within 10s` until what it says holds (a failure past that); every other line is a scenario
// command, run between frames as the window's --script runs it. Its end is one line
// on the console, "pursuit-web: script ended N" (0: every line held), and the game plays on
// for the test to look at and touch.

#include "app/scenario/Commands.h"
#include "app/window/ScriptUntil.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace app {
class GameApp;
}

namespace app::web {

class PageScript {
  public:
    PageScript(GameApp& app, std::string file, std::ostream& out, std::ostream& err);

    // After a frame of `delta` seconds: the lines due now, until one asks to wait.
    void afterFrame(double delta);
    bool ended() const { return ended_; }

  private:
    // One line; false on a failure (reported, and the script ends).
    bool line(const std::string& text);
    bool startUntil(const std::string& text);
    // Whether an `until` still waits after a frame of `delta` seconds (false once it holds;
    // past its time the script fails).
    bool stillWaiting(double delta);
    bool fail(const std::string& why);
    void end(int status);

    GameApp& app_;
    std::string file_;
    std::ostream& out_;
    std::ostream& err_;
    scenario::CommandTable commands_;
    scenario::Session session_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    int waitFrames_ = 0;
    double waitSeconds_ = 0.0;
    window::ScriptUntil until_; // the condition waited for, if any
    bool ended_ = false;
};

} // namespace app::web

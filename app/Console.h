#pragma once
// `pursuit play`: the game at a text prompt. Every scenario command works at the `> ` prompt,
// plus the console's own (help, ls, find, levels, log, quit). `quit`, the end of input or two
// Ctrl-C in a row end the run with the store committed; one Ctrl-C stops a running `frames`,
// `wait` or `wait-until` and keeps the game as it is. After each command the screen is
// shown; a bad line or a failed check is printed and the prompt goes on.

#include "app/GameApp.h"
#include "app/scenario/Commands.h"

#include <iosfwd>
#include <string>

namespace app {

class Console {
  public:
    Console(GameApp& app, const scenario::CommandTable& commands, std::istream& in,
            std::ostream& out);

    // Boots scene 0 and reads commands until `quit` or the end of input; the exit status.
    int run();

    // Runs one typed line; false when it asks to leave.
    bool handle(const std::string& line);

  private:
    void boot();
    // The screen after a command, with a hint when nothing shows yet.
    void showScreen();
    // A Ctrl-C while waiting for a line: true when it is the second in a row (leave).
    bool promptInterrupted(bool& armed);

    GameApp& app_;
    const scenario::CommandTable& commands_;
    std::istream& in_;
    std::ostream& out_;
    scenario::Session session_;
    int lineNo_ = 0;
};

} // namespace app

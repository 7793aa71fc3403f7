#pragma once
// One scenario script run in a child process of its own, so that a script that crashes the
// process (a fault in the game, a stack overflow, a sanitizer report) is reported as a failed
// script while the other scripts still run and report. What the child writes is copied to
// the parent's streams as it arrives, a line at a time, so nothing it printed before a crash
// is lost, even when the output is a pipe.

#include <functional>
#include <iosfwd>

namespace app::scenario {

struct ChildRun {
    enum class End {
        Passed,  // the body returned true
        Failed,  // the body returned false
        Crashed, // the child ended without returning: killed by `signal`, or exited with
                 // `exitStatus` (sanitizers exit with a status instead of the signal)
    };
    End end = End::Crashed;
    int signal = 0;
    int exitStatus = 0;
    int line = 0; // the script line the child last said it was running; 0 before any
};

// What the body is given: its output streams and a way to say which line it runs now.
struct ChildIo {
    std::ostream& out;
    std::ostream& err;
    std::function<void(int line)> atLine;
};

// Runs `body` in a forked child; out and err receive what it writes, flushed line by line.
// Where fork is not available the body runs in this process (a crash is then not caught).
ChildRun runInChild(const std::function<bool(ChildIo&)>& body, std::ostream& out,
                    std::ostream& err);

} // namespace app::scenario

#pragma once
// A window or page script's `until QUERY OP VALUE within 10s`: the frames run on in real time
// (the keys held stay held) until what the player watches for holds, as a player steers until
// the bay is reached. The condition is checked as an `expect` after each frame.

#include "app/scenario/Commands.h"

#include <string>
#include <vector>

namespace app::scenario {
class Runner;
}

namespace app::window {

class ScriptUntil {
  public:
    // Reads the line; false, with `error` set, when it is not a valid until line.
    bool start(const std::string& line, const scenario::Runner& runner, const std::string& file,
               std::string& error);
    bool waiting() const { return !condition_.empty(); }
    // After a frame of `delta` seconds: true while the condition still fails within its time.
    // At the limit it stops waiting and `failure` names the line and what failed.
    bool step(scenario::Session& session, double delta, std::string& failure);

  private:
    std::vector<scenario::Command> condition_; // empty when not waiting
    std::string line_;
    double left_ = 0.0;
};

} // namespace app::window

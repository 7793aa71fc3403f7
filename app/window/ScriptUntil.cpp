/*
 * Holds a script at one line until its condition passes or its time runs out. `start` splits the
 * line into a condition, prepared as `expect` commands, and a limit; `step` then runs those
 * commands once per frame and counts the limit down. The command list doubles as the waiting flag,
 * so clearing it ends the wait.
 */
#include "app/window/ScriptUntil.h"

#include "app/scenario/Runner.h"
#include "app/window/ScriptNumbers.h"

#include <optional>
#include <sstream>

namespace app::window {

bool ScriptUntil::start(const std::string& line, const scenario::Runner& runner,
                        const std::string& file, std::string& error) {
    // In `until QUERY OP VALUE within 10s`, `from` is 5 and `within` is 20, which leaves ` QUERY
    // OP VALUE` and `10s`. The last ` within ` splits the line.
    const std::size_t from = line.find("until") + 5, within = line.rfind(" within ");
    std::vector<std::string> after;
    if (within != std::string::npos) {
        std::istringstream in(line.substr(within + 8));
        for (std::string w; in >> w;)
            after.push_back(w);
    }
    std::string why;
    const std::optional<double> limit =
        after.size() == 1 ? scriptWait(after.front(), &why) : std::nullopt;
    if (within == std::string::npos || within < from || !limit) {
        error = "until QUERY OP VALUE within 10s";
        return false;
    }
    const scenario::Script s = runner.prepare("expect " + line.substr(from, within - from), file);
    if (!s.errors.empty()) {
        error = s.errors.front();
        return false;
    }
    // Members change only after every check has passed, so a refused line leaves an earlier wait
    // as it was.
    condition_ = s.commands;
    line_ = line;
    left_ = *limit;
    return true;
}

bool ScriptUntil::step(scenario::Session& session, double delta, std::string& failure) {
    if (condition_.empty())
        return false;
    std::string detail;
    // All the commands run even after one fails, and the last failure's detail is kept.
    for (const scenario::Command& c : condition_)
        if (scenario::Outcome o = session.run(c); !o.ok)
            detail = o.detail;
    if (detail.empty()) {
        condition_.clear();
        return false;
    }
    // Time is taken off after the check, so a condition that holds on the final frame still
    // passes. With 0.01 left and a delta of 0.016 a failing check ends the wait: this call still
    // returns true, with `failure` set, and the next returns false.
    left_ -= delta;
    if (left_ > 0)
        return true;
    condition_.clear();
    failure = line_ + ": " + detail;
    return true;
}

} // namespace app::window

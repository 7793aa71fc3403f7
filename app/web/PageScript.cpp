/*
 * Plays a script against the running game, a few lines between frames. The constructor reads the
 * whole file, and afterFrame counts down the current wait, then hands lines to line() until one
 * sets a wait, one fails or none are left. Every failure passes through end(1), and a script that
 * runs out of lines reaches end(0).
 */
#include "app/web/PageScript.h"

#include "app/GameApp.h"
#include "app/scenario/Runner.h"
#include "app/window/ScriptNumbers.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace app::web {

namespace {
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}
} // namespace

// session_ is built from commands_, so commands_ must stay declared before it.
PageScript::PageScript(GameApp& app, std::string file, std::ostream& out, std::ostream& err)
    : app_(app), file_(std::move(file)), out_(out), err_(err),
      commands_(scenario::standardCommands()), session_(app, commands_, out) {
    std::ifstream in(file_);
    if (!in) {
        err_ << "pursuit-web: cannot read the script " << file_ << "\n";
        end(1);
        return;
    }
    for (std::string text; std::getline(in, text);)
        lines_.push_back(text);
}

void PageScript::afterFrame(double delta) {
    if (ended_)
        return;
    // May run below zero while nothing waits, which does no harm because a `wait` sets the value
    // instead of adding to it. A 0.05 s wait with 0.02 s frames is over after the third.
    waitSeconds_ -= delta;
    if (waitFrames_ > 0)
        --waitFrames_;
    if (stillWaiting(delta))
        return;
    const auto ready = [&] {
        return !ended_ && waitFrames_ <= 0 && waitSeconds_ <= 0.0 && !until_.waiting();
    };
    while (ready() && next_ < lines_.size())
        if (!line(lines_[next_++]))
            return;
    // Tested again after the loop so that a wait on the last line is served before the script
    // ends.
    if (ready() && next_ >= lines_.size())
        end(0);
}

bool PageScript::fail(const std::string& why) {
    // next_ was raised before the line ran, so it is already the line's number counted from 1.
    err_ << file_ << ":" << next_ << ": " << why << "\n";
    end(1);
    return false;
}

bool PageScript::startUntil(const std::string& text) {
    const scenario::Runner runner(scenario::RunOptions{std::nullopt, app_.settings().contentRoot});
    std::string error;
    return until_.start(text, runner, file_, error) || fail(error);
}

bool PageScript::stillWaiting(double delta) {
    std::string failure;
    const bool waiting = until_.step(session_, delta, failure);
    if (!failure.empty())
        fail(failure);
    return waiting;
}

bool PageScript::line(const std::string& raw) {
    // The cut falls at the first '#', even one inside quotes.
    const std::string text = raw.substr(0, raw.find('#'));
    const std::vector<std::string> w = words(text);
    if (w.empty())
        return true;
    if (w[0] == "until")
        return startUntil(text);
    std::string why;
    if (w[0] == "wait" && w.size() == 2) {
        const std::optional<double> t = window::scriptWait(w[1], &why);
        if (!t)
            return fail(why);
        waitSeconds_ = *t;
        return true;
    }
    if (w[0] == "frames" && w.size() == 2) {
        const std::optional<int> n = window::scriptFrames(w[1], &why);
        if (!n)
            return fail(why);
        waitFrames_ = *n;
        return true;
    }
    const scenario::Runner runner(scenario::RunOptions{std::nullopt, app_.settings().contentRoot});
    // Each line is parsed only when its turn comes, so a mistake further down shows after the
    // earlier lines have run.
    const scenario::Script s = runner.prepare(text, file_);
    if (!s.errors.empty())
        return fail(s.errors.front());
    for (const scenario::Command& c : s.commands)
        if (scenario::Outcome o = session_.run(c); !o.ok)
            return fail(text + ": " + o.detail);
    return true;
}

void PageScript::end(int status) {
    ended_ = true;
    out_ << "pursuit-web: script ended " << status << std::endl;
}

} // namespace app::web

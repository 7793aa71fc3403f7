#pragma once
// One app run driven command by command, as `pursuit run` drives a script, for tests that
// look inside the run between commands.

#include "app/GameApp.h"
#include "app/scenario/Runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace app::scenario::test {

class SessionFixture : public ::testing::Test {
  protected:
    // Runs the lines in order, as a script; the first failure, or done. Bind errors fail the test.
    Outcome run(const std::string& lines) {
        const Script script = runner.prepare(lines, "test.scn");
        for (const std::string& e : script.errors)
            ADD_FAILURE() << e;
        if (!script.errors.empty())
            return Outcome::failed("not bound");
        for (const Command& c : script.commands) {
            Outcome o = session.run(c);
            if (!o.ok)
                return o;
        }
        return Outcome::done();
    }
    // `load-file` of a fixture in the test data's scenes.
    Outcome load(const std::string& scene) {
        return run("load-file " + std::string(PURSUIT_TEST_DATA) + "/scenes/" + scene +
                   "\nframes 1\n");
    }
    engine::Engine& engine() { return game->engine(); }

    Runner runner;
    std::unique_ptr<GameApp> game = runner.newApp(engine::Prefs::inMemory());
    std::ostringstream out;
    Session session{*game, runner.commands(), out};
};

} // namespace app::scenario::test

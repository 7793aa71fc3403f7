/*
 * Runs small functions in a child process and checks what the parent learns about them: how the
 * child ended, the last line it announced through atLine, and the text it wrote to either stream.
 * Two of the functions end the process without returning, which is why they must only ever be
 * passed to runInChild: called directly, they would end the test program.
 */
#include "app/scenario/ScriptProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using app::scenario::ChildIo;
using app::scenario::ChildRun;
using app::scenario::runInChild;

// A body with everything the parent should report about it. The signal is 0 unless one ended the
// child, and the line is the last one the body announced.
struct Case {
    const char* name;
    bool (*body)(ChildIo&);
    ChildRun::End end;
    int signal;
    int line;
    const char* out;
    const char* err;
};

bool passes(ChildIo& io) {
    io.atLine(1);
    io.out << "ok a.scn\n";
    return true;
}

bool fails(ChildIo& io) {
    io.atLine(3);
    io.out << "FAIL a.scn:3: expect x == 1\n";
    io.err << "note\n";
    return false;
}

// What was written before the crash, even without a final newline flush, reaches the parent.
bool aborts(ChildIo& io) {
    // The line is announced twice, and the parent must report the later one, 7: the place of the
    // crash, not of the output.
    io.atLine(2);
    io.out << "printed before\n";
    io.atLine(7);
    std::abort();
}

bool exitsEarly(ChildIo& io) {
    // _Exit runs no destructors and flushes no streams, so the line number has to reach the parent
    // without any clean-up. No signal is involved: the end counts as Crashed because the body
    // never returned a result.
    io.atLine(4);
    std::_Exit(3); // as a sanitizer does after its report
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ChildRunTest : public ::testing::TestWithParam<Case> {};

TEST_P(ChildRunTest, ReportsHowTheChildEndedAndRelaysWhatItWrote) {
    const Case& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;
    const ChildRun run = runInChild(c.body, out, err);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.signal, c.signal);
    EXPECT_EQ(run.line, c.line);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    ScriptProcess, ChildRunTest,
    ::testing::Values(Case{"passes", passes, ChildRun::End::Passed, 0, 1, "ok a.scn\n", ""},
                      Case{"fails", fails, ChildRun::End::Failed, 0, 3,
                           "FAIL a.scn:3: expect x == 1\n", "note\n"},
                      Case{"aborts", aborts, ChildRun::End::Crashed, SIGABRT, 7, "printed before\n",
                           ""},
                      Case{"exits early", exitsEarly, ChildRun::End::Crashed, 0, 4, "", ""}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "exits early"
        // becomes "exits_early".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(ScriptProcess, AnExitStatusIsKeptWhenTheChildExitsWithoutFinishing) {
    std::ostringstream out;
    std::ostringstream err;
    const ChildRun run = runInChild(exitsEarly, out, err);
    EXPECT_EQ(run.exitStatus, 3);
}

TEST(ScriptProcess, LongOutputIsRelayedWhole) {
    std::ostringstream out;
    std::ostringstream err;
    const ChildRun run = runInChild(
        [](ChildIo& io) {
            for (int i = 0; i < 20000; ++i)
                io.out << "line " << i << "\n";
            return true;
        },
        out, err);
    EXPECT_EQ(run.end, ChildRun::End::Passed);
    // Adds up the lines by the number of digits: 10 of 7 bytes, 90 of 8, 900 of 9, 9000 of 10 and
    // 10000 of 11, in all 20000 lines and 208,890 bytes. A lost or doubled part changes the sum.
    EXPECT_EQ(out.str().size(),
              std::string("line 0\n").size() * 10 + 8 * 90 + 9 * 900 + 10 * 9000 + 11 * 10000);
}

} // namespace

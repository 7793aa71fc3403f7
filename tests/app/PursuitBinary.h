#pragma once
// Runs the built `pursuit` binary as CI and players run it, for the command-line tests.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace app::test {

struct Ran {
    int status;
    std::string out; // stdout and stderr together
};

// `pursuit ARGS` from `cwd`, given `input` (printf escapes) on stdin, run by `wrapper` when
// one is named (a command that runs another, such as one dropping privileges).
inline Ran runPursuit(const std::string& args, const std::string& input = "",
                      const std::string& cwd = ".", const std::string& wrapper = "") {
    const std::string command = "cd " + cwd + " && printf '" + input + "' | " + wrapper + " " +
                                std::string(PURSUIT_BINARY) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

} // namespace app::test

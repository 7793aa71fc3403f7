#pragma once
// The built `pursuit` binary run as CI and players run it, for the tests of its commands.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace app::test {

struct Ran {
    int status;
    std::string out; // stdout and stderr together
};

// Runs `pursuit ARGS` in `cwd` with `input` typed at it.
inline Ran pursuit(const std::string& args, const std::string& input = "",
                   const std::string& cwd = ".") {
    const std::string command = "cd " + cwd + " && printf '" + input + "' | " +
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

#pragma once
// The `pursuit` command line:
//   pursuit [--prefs FILE] [--content DIR] play | run FILE... | check [FILES...]
// Exit status: 0 ok, 1 failures (a failed script, a bad scene file), 2 usage errors.

#include <iosfwd>

namespace app {

inline constexpr int exitOk = 0;
inline constexpr int exitFailed = 1;
inline constexpr int exitUsage = 2;

int runCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err);

} // namespace app

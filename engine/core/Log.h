#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Lower-case name used in echoed lines: "debug", "info", "warning", "error".
std::string_view logLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
    int frame;
};

// The runtime's log. Every line is kept in memory so tests and scenarios can ask what was
// written; echoing to a stream is optional and off by default. One instance per runtime.
class Log {
  public:
    static constexpr std::size_t defaultCapacity = 100'000;

    // Keeps at least the newest `capacity` lines (and at most capacity + capacity / 8).
    explicit Log(std::size_t capacity = defaultCapacity);

    void debug(std::string_view text) { write(LogLevel::Debug, text); }
    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }

    // Lines written before this call no longer count for the *SinceMark queries.
    void clearMark() { mark_ = lines_.size(); }
    bool containsSinceMark(std::string_view needle) const;
    std::vector<LogLine> sinceMark() const;

    void setFrame(int frame) { frame_ = frame; }
    int frame() const { return frame_; }

    // Echo lines at `minimum` or above to `out` as "[info] text"; nullptr turns echo off.
    void setEcho(std::ostream* out, LogLevel minimum = LogLevel::Debug);

  private:
    void trim();

    std::vector<LogLine> lines_;
    std::size_t capacity_;
    std::size_t mark_ = 0;
    int frame_ = 0;
    std::ostream* echo_ = nullptr;
    LogLevel echoMinimum_ = LogLevel::Debug;
};

} // namespace engine

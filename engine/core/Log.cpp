/*
 * Appends every line to an in-memory history, optionally echoes it, then trims the oldest. The
 * mark is an index into that history, so trimming has to move it too.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <ostream>

namespace engine {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "unknown";
}

Log::Log(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void Log::write(LogLevel level, std::string_view text) {
    lines_.push_back(LogLine{level, std::string(text), frame_});
    // The threshold applies only to the echo; lines below it are still stored.
    if (echo_ != nullptr && level >= echoMinimum_) {
        *echo_ << '[' << logLevelName(level) << "] " << text << '\n';
    }
    trim();
}

// Trimming in batches keeps a long run from shifting the whole history on every line.
void Log::trim() {
    // At capacity 800 the slack is 100: the 901st line triggers a trim that drops 101. Below
    // capacity 8 the slack is 0.
    const std::size_t slack = capacity_ / 8;
    if (lines_.size() <= capacity_ + slack) {
        return;
    }
    const std::size_t dropped = lines_.size() - capacity_;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(dropped));
    // If the drop reaches past the mark, the queries start at the oldest line kept.
    mark_ = mark_ > dropped ? mark_ - dropped : 0;
}

bool Log::containsSinceMark(std::string_view needle) const {
    return std::any_of(
        lines_.begin() + static_cast<std::ptrdiff_t>(mark_), lines_.end(),
        [needle](const LogLine& line) { return line.text.find(needle) != std::string::npos; });
}

std::vector<LogLine> Log::sinceMark() const {
    return {lines_.begin() + static_cast<std::ptrdiff_t>(mark_), lines_.end()};
}

void Log::setEcho(std::ostream* out, LogLevel minimum) {
    echo_ = out;
    echoMinimum_ = minimum;
}

} // namespace engine

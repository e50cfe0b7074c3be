/*
 * Stamps each line with game time and frame when a clock is set, stores it in a bounded window and
 * passes it to the observers.
 */
#include "platform/app/log.h"

#include <algorithm>

namespace fw {

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view message) {
    LogEntry entry{level, std::string(message)};
    if (clock_) std::tie(entry.time, entry.frame) = clock_();
    // Drops the oldest line first, so the window never exceeds its limit; linesWritten still
    // counts the dropped ones.
    if (entries_.size() == kKeptLines) entries_.pop_front();
    entries_.push_back(entry);
    ++written_;
    for (const Observer& observer : observers_) observer(entries_.back());
}

bool Log::contains(std::string_view message) const {
    return count(message) > 0;
}

// Matches whole messages, not parts, and only among the lines still kept.
std::size_t Log::count(std::string_view message) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [&](const LogEntry& e) { return e.message == message; }));
}

}  // namespace fw

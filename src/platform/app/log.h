#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);

struct LogEntry {
    LogLevel level;
    std::string message;
    float time = 0.0f;
    int frame = 0;
};

// The engine's debug log. Every line is handed to the observers (the runner's trace, the console); the
// latest lines are kept for reading back (tests, the runner's log waits), a bounded window so that a
// long session's memory does not grow with every race.
class Log {
public:
    static constexpr std::size_t kKeptLines = 1000;

    using Clock = std::function<std::pair<float, int>()>;  // game time and frame of a new line
    using Observer = std::function<void(const LogEntry&)>;

    void info(std::string_view message) { write(LogLevel::Info, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
    void error(std::string_view message) { write(LogLevel::Error, message); }
    void write(LogLevel level, std::string_view message);

    // The kept lines, oldest first.
    const std::deque<LogEntry>& entries() const { return entries_; }
    // Lines written since the log was made, kept or not.
    std::size_t linesWritten() const { return written_; }
    bool contains(std::string_view message) const;  // any kept line equal to message
    std::size_t count(std::string_view message) const;
    void clear() { entries_.clear(); }

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

private:
    std::deque<LogEntry> entries_;
    std::size_t written_ = 0;
    Clock clock_;
    std::vector<Observer> observers_;
};

}  // namespace fw

#pragma once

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

// The engine's debug log. Every line is kept (tests read them back) and handed to the observer (the
// runner's trace, the console).
class Log {
public:
    using Clock = std::function<std::pair<float, int>()>;  // game time and frame of a new line
    using Observer = std::function<void(const LogEntry&)>;

    void info(std::string_view message) { write(LogLevel::Info, message); }
    void warning(std::string_view message) { write(LogLevel::Warning, message); }
    void error(std::string_view message) { write(LogLevel::Error, message); }
    void write(LogLevel level, std::string_view message);

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(std::string_view message) const;  // any line equal to message
    std::size_t count(std::string_view message) const;
    void clear() { entries_.clear(); }

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

private:
    std::vector<LogEntry> entries_;
    Clock clock_;
    std::vector<Observer> observers_;
};

}  // namespace fw

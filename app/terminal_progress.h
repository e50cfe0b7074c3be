#pragma once

#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>

// A count of finished work on one line that rewrites itself ("finwhirl balance: 37 of 126 races"),
// shown only when the stream is a terminal: a log file or a pipe gets no progress, only the results.
class TerminalProgress {
public:
    // shown: whether the stream is a terminal (see onTerminal).
    TerminalProgress(std::ostream& out, bool shown, std::string what, std::string unit);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Safe to call from several threads at once.
    void update(std::size_t done, std::size_t total);

    // Whether standard error is a terminal.
    static bool onTerminal();

private:
    std::ostream& out_;
    const bool shown_;
    const std::string what_;
    const std::string unit_;
    std::mutex mutex_;
    bool drawn_ = false;
};

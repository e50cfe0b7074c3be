/*
 * Draws a running count by returning to the start of one line and overwriting it, then wipes that
 * line on destruction if anything was drawn.
 */
#include "terminal_progress.h"

#include <unistd.h>

#include <ostream>
#include <utility>

TerminalProgress::TerminalProgress(std::ostream& out, bool shown, std::string what, std::string unit)
    : out_(out), shown_(shown), what_(std::move(what)), unit_(std::move(unit)) {}

TerminalProgress::~TerminalProgress() {
    // The results start on a clean line: the count is wiped.
    if (drawn_) out_ << "\r\033[K" << std::flush;
}

void TerminalProgress::update(std::size_t done, std::size_t total) {
    if (!shown_) return;
    const std::lock_guard lock(mutex_);
    // Erasing to the line's end removes leftovers when the new text is shorter.
    out_ << '\r' << what_ << ": " << done << " of " << total << ' ' << unit_ << "\033[K" << std::flush;
    drawn_ = true;
}

bool TerminalProgress::onTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

#pragma once

#include <iosfwd>

#include "run_event.h"

// Writes a run's events as JSON Lines: one object per line with "time" (game seconds), "real" (run
// seconds, unscaled), "frame" and "kind" first, then the event's own fields. Decimals are kept to six
// places.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    void write(const RunEvent& event);

private:
    std::ostream& out_;
};

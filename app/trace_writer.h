#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "run_event.h"

// Writes a run's events as JSON Lines: one object per line with "time" (game seconds), "real" (run
// seconds, unscaled), "frame" and "kind" first, then the event's own fields. Decimals are kept to six
// places. A frame's lines go out together, flushed, once the frame is over: a run killed at any moment
// leaves a trace of whole lines that is at most one frame behind.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    void write(const RunEvent& event);
    // Numbers as written, to six decimals: engine values are mostly 32-bit floats, which as doubles
    // would read 0.699999988 for 0.7.
    static nlohmann::json tidied(const nlohmann::json& value);
    // Writes and flushes the lines held back; false once the output has failed (a full disk).
    bool endFrame();

private:
    std::ostream& out_;
    std::string pending_;
};

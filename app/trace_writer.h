#pragma once

#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "run_event.h"

// Writes a run's events as JSON Lines: one object per line with "time" (game seconds), "real" (run
// seconds, unscaled), "frame" and "kind" first, then the event's own fields. Decimals are kept to six
// places. Each line goes out whole and flushed as it happens, so a run killed at any moment leaves a
// trace of whole lines that is never behind the progress output.
class TraceWriter {
public:
    explicit TraceWriter(std::ostream& out) : out_(out) {}

    void write(const RunEvent& event);
    // Numbers as written, to six decimals: engine values are mostly 32-bit floats, which as doubles
    // would read 0.699999988 for 0.7.
    static nlohmann::json tidied(const nlohmann::json& value);
    // Called after every frame: false once the output has failed (a full disk).
    bool endFrame();

private:
    std::ostream& out_;
    std::string line_;
};

#include "trace_writer.h"

#include <cmath>
#include <ostream>

namespace {

// Microsecond precision keeps lines short and stable (0.016667, not 0.01666666753590107).
double rounded(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

}  // namespace

nlohmann::json TraceWriter::tidied(const nlohmann::json& value) {
    if (value.is_number_float()) return rounded(value.get<double>());
    if (!value.is_structured()) return value;
    nlohmann::json out = value;
    for (auto& item : out) item = tidied(item);
    return out;
}

void TraceWriter::write(const RunEvent& event) {
    nlohmann::ordered_json line;
    line["time"] = rounded(event.time);
    line["real"] = rounded(event.realTime);
    line["frame"] = event.frame;
    line["kind"] = event.kind;
    for (const auto& [key, value] : event.fields.items()) line[key] = tidied(value);
    // One write of the whole line, then out: a kill never leaves half a line.
    line_ = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    line_ += '\n';
    out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    out_.flush();
}

bool TraceWriter::endFrame() {
    out_.flush();
    return static_cast<bool>(out_);
}

#pragma once

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fw {

// A stream of notable things that happen in a world (scene loads, objects shown and hidden, labels
// set, sounds, ad requests, settings writes...). Nothing is recorded until a sink is attached, so the
// services can report freely.
class Trace {
public:
    using Sink = std::function<void(std::string_view kind, const nlohmann::json& fields)>;

    bool enabled() const { return static_cast<bool>(sink_); }
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void emit(std::string_view kind, const nlohmann::json& fields) const {
        if (sink_) sink_(kind, fields);
    }

private:
    Sink sink_;
};

}  // namespace fw

#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "run_event.h"

namespace fw {
class World;
}

// Gathers everything a run reports into one stream of stamped events: the world's trace, its log and
// its settings writes, plus what the runner itself adds. Listeners (trace file, progress printer) get
// every event in order. The tap must be made after its world and dropped before it.
class RunEventTap {
public:
    using Listener = std::function<void(const RunEvent& event)>;

    explicit RunEventTap(fw::World& world);
    ~RunEventTap();
    RunEventTap(const RunEventTap&) = delete;
    RunEventTap& operator=(const RunEventTap&) = delete;

    void listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    void emit(std::string_view kind, const nlohmann::json& fields);

private:
    fw::World& world_;
    std::vector<Listener> listeners_;
    // The log keeps its observers for the world's whole life; this flag silences ours once we are gone.
    std::shared_ptr<bool> attached_ = std::make_shared<bool>(true);
};

#pragma once

#include <optional>

#include "platform/animation/animator_controller.h"
#include "platform/content/fault_list.h"
#include "platform/content/json_document.h"

namespace fw {

// Reads an animation controller file:
//
//     {"parameters": [{"name": "start", "type": "Trigger"}],
//      "layers": [{"name": "Base", "weight": 1, "default": "idle",
//                  "states": [{"name": "idle", "length": 1}, {"name": "start", "length": 0.5, "loop":
//                  false}], "transitions": [{"from": "idle", "to": "start",
//                                   "conditions": [{"parameter": "start", "mode": "If"}]}]}]}
//
// Transitions name states of their layer ("from" left out: from any state) and parameters of the
// controller; each broken name is a fault.
class AnimatorControllerReader {
public:
    static std::optional<AnimatorController> read(const JsonDocument& document, std::string name,
                                                  FaultList& faults);

private:
    using Pointer = JsonPath;

    AnimatorControllerReader(const JsonDocument& document, FaultList& faults)
        : document_(document), faults_(faults) {}

    void readParameters(const nlohmann::json& list, const Pointer& at);
    void readLayers(const nlohmann::json& list, const Pointer& at);
    std::optional<AnimatorController::State> readState(const nlohmann::json& value, const Pointer& at);
    std::optional<AnimatorController::Transition> readTransition(const nlohmann::json& value,
                                                                 const AnimatorController::Layer& layer,
                                                                 const Pointer& at);
    std::optional<AnimatorController::Condition> readCondition(const nlohmann::json& value,
                                                               const Pointer& at);
    void checkState(const AnimatorController::Layer& layer, const std::string& state, const Pointer& at);

    const JsonDocument& document_;
    FaultList& faults_;
    AnimatorController controller_;
};

}  // namespace fw

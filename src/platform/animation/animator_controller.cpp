/*
 * Finds states and parameters by exact name in a linear scan; the first of any duplicates wins,
 * and null means there is no match.
 */
#include "platform/animation/animator_controller.h"

namespace fw {

const AnimatorController::State* AnimatorController::Layer::state(std::string_view stateName) const {
    for (const State& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorController::Parameter* AnimatorController::parameter(std::string_view parameterName) const {
    for (const Parameter& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

}  // namespace fw

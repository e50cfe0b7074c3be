#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/reflect/field_codec.h"

namespace fw {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// An animation controller asset: parameters, layers of named states with their lengths, and the
// transitions between states that parameters drive. Read from controller files by the content loader.
struct AnimatorController {
    static constexpr const char* assetKind = "animator";
    struct Parameter {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultValue = 0.0f;
    };
    struct State {
        std::string name;
        float length = 1.0f;  // seconds at speed 1
        float speed = 1.0f;
        bool loop = true;
        // How far the state carries the character per second, in the character's own frame; applied
        // only while the animator's root motion is on.
        glm::vec3 rootMotion{0.0f};
    };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
    struct Condition {
        std::string parameter;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        std::string from;  // empty: from any state
        std::string to;
        std::vector<Condition> conditions;
        float exitTime = -1.0f;  // normalised time the source state must reach; negative: no exit time
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1.0f;
        bool ikPass = false;  // the animator runs its inverse-kinematics pass for this layer
        std::string defaultState;
        std::vector<State> states;
        std::vector<Transition> transitions;
        const State* state(std::string_view stateName) const;
    };

    std::string name;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;

    const Parameter* parameter(std::string_view parameterName) const;
};

}  // namespace fw

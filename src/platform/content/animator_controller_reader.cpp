/*
 * Builds an animation controller from a JSON document, checking every name it refers to along the
 * way. Parameters are read before layers, and within a layer states before transitions, because
 * each later part is checked against what the controller or layer already holds. Reading carries
 * on after a fault so that one pass reports as many as it can, but a single fault is enough to
 * withhold the whole controller.
 */
#include "platform/content/animator_controller_reader.h"

#include <array>
#include <utility>

#include "platform/content/json_object_reader.h"

namespace fw {
namespace {

// Names match exactly, capitals included, and a fault lists them in the order they have here.
constexpr std::array<std::pair<const char*, AnimatorParameterType>, 4> kParameterTypes{{
    {"Float", AnimatorParameterType::Float},
    {"Int", AnimatorParameterType::Int},
    {"Bool", AnimatorParameterType::Bool},
    {"Trigger", AnimatorParameterType::Trigger},
}};

using Mode = AnimatorController::ConditionMode;
constexpr std::array<std::pair<const char*, Mode>, 6> kConditionModes{{
    {"If", Mode::If},
    {"IfNot", Mode::IfNot},
    {"Greater", Mode::Greater},
    {"Less", Mode::Less},
    {"Equals", Mode::Equals},
    {"NotEqual", Mode::NotEqual},
}};

// Looks a name up in a table; a name not in it is a fault listing the ones that are.
template <class E, std::size_t N>
std::optional<E> named(const JsonObjectReader& reader, std::string_view key,
                       const std::array<std::pair<const char*, E>, N>& table, std::optional<E> fallback) {
    const std::optional<std::string> name = reader.read<std::string>(key);
    // The fallback is only for a key left out. A key that is there but gives no string yields
    // nothing, so a bad value is not taken for the default.
    if (!name) return reader.has(key) ? std::nullopt : fallback;
    std::string choices;
    for (const auto& [text, value] : table) {
        if (*name == text) return value;
        choices += (choices.empty() ? "" : ", ") + std::string(text);
    }
    // For a type of "float" the fault expects one of Float, Int, Bool, Trigger and shows "float"
    // as what was found.
    reader.fault(key, "one of " + choices, "\"" + *name + "\"");
    return std::nullopt;
}

}  // namespace

std::optional<AnimatorController> AnimatorControllerReader::read(const JsonDocument& document,
                                                                 std::string name, FaultList& faults) {
    // A list of its own, so that faults the caller already collected from other files do not make
    // this controller fail.
    FaultList found;
    AnimatorControllerReader reader(document, found);
    reader.controller_.name = std::move(name);
    const JsonObjectReader file(document.root, document.file, Pointer(), found, "an animation controller",
                                {"parameters", "layers"});
    if (const nlohmann::json* list = file.array("parameters"))
        reader.readParameters(*list, file.pointer("parameters"));
    if (const nlohmann::json* list = file.array("layers")) reader.readLayers(*list, file.pointer("layers"));
    // Handed on before the test, as the caller needs the faults most when no controller is
    // returned.
    faults.append(found);
    if (!found.empty()) return std::nullopt;
    return std::move(reader.controller_);
}

void AnimatorControllerReader::readParameters(const nlohmann::json& list, const Pointer& at) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonObjectReader entry(list[i], document_.file, at / i, faults_, "a parameter",
                                     {"name", "type", "default"});
        const auto name = entry.require<std::string>("name", "a parameter name");
        // A parameter without a type is a Bool.
        const auto type = named(entry, "type", kParameterTypes, std::optional(AnimatorParameterType::Bool));
        const nlohmann::json* fallback = entry.get("default");
        if (fallback && !fallback->is_number() && !fallback->is_boolean())
            entry.fault("default", "a number or a bool", jsonKind(*fallback));
        // Tested only after all three keys were looked at, so a parameter with several mistakes
        // has them reported together. One that is skipped here is also unknown to the conditions
        // read later.
        if (!name || !type) continue;
        float value = 0.0f;
        // Every default is kept as a float whatever the parameter's type: true becomes 1, false or
        // no default 0.
        if (fallback && fallback->is_boolean()) value = fallback->get<bool>() ? 1.0f : 0.0f;
        if (fallback && fallback->is_number()) {
            const auto number = entry.read<float>("default");
            if (!number) continue;
            value = *number;
        }
        controller_.parameters.push_back({*name, *type, value});
    }
}

void AnimatorControllerReader::readLayers(const nlohmann::json& list, const Pointer& at) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonObjectReader entry(list[i], document_.file, at / i, faults_, "a layer",
                                     {"name", "weight", "ikPass", "default", "states", "transitions"});
        AnimatorController::Layer layer;
        layer.name = entry.read<std::string>("name").value_or("Base Layer");
        // Unless the file says otherwise, the first layer has full weight and the ones after it
        // have none.
        layer.defaultWeight = entry.read<float>("weight").value_or(i == 0 ? 1.0f : 0.0f);
        layer.ikPass = entry.read<bool>("ikPass").value_or(false);
        if (const nlohmann::json* states = entry.array("states")) {
            for (std::size_t s = 0; s < states->size(); ++s) {
                if (auto state = readState((*states)[s], entry.pointer("states") / s))
                    layer.states.push_back(*state);
            }
        }
        // Without a named default the layer starts in its first state; a layer with no states gets
        // an empty name.
        layer.defaultState = entry.read<std::string>("default").value_or(
            layer.states.empty() ? std::string() : layer.states.front().name);
        // Only a default written in the file is checked. One filled in above is either the first
        // state or, in a layer without states, an empty name that would be reported for nothing.
        if (entry.has("default")) checkState(layer, layer.defaultState, entry.pointer("default"));
        if (const nlohmann::json* transitions = entry.array("transitions")) {
            for (std::size_t t = 0; t < transitions->size(); ++t) {
                // The layer passed in already holds all its states, so a transition may name any
                // of them, whatever their order in the file.
                if (auto transition =
                        readTransition((*transitions)[t], layer, entry.pointer("transitions") / t))
                    layer.transitions.push_back(*transition);
            }
        }
        controller_.layers.push_back(std::move(layer));
    }
}

std::optional<AnimatorController::State> AnimatorControllerReader::readState(const nlohmann::json& value,
                                                                             const Pointer& at) {
    const JsonObjectReader entry(value, document_.file, at, faults_, "a state",
                                 {"name", "length", "speed", "loop", "rootMotion"});
    AnimatorController::State state;
    const auto name = entry.require<std::string>("name", "a state name");
    // For keys left out, the state keeps the values it was constructed with.
    state.length = entry.read<float>("length").value_or(state.length);
    if (state.length < 0.0f)
        entry.fault("length", "a length of 0 seconds or more", std::to_string(state.length));
    state.speed = entry.read<float>("speed").value_or(state.speed);
    // The state's length on screen is its length divided by its speed.
    if (!(state.speed > 0.0f)) entry.fault("speed", "a speed above 0", jsonKind(*entry.get("speed")));
    state.loop = entry.read<bool>("loop").value_or(state.loop);
    state.rootMotion = entry.read<glm::vec3>("rootMotion").value_or(state.rootMotion);
    // Left until the end so that a nameless state still has its other fields checked. Without a
    // name no transition could refer to it.
    if (!name) return std::nullopt;
    state.name = *name;
    return state;
}

std::optional<AnimatorController::Transition> AnimatorControllerReader::readTransition(
    const nlohmann::json& value, const AnimatorController::Layer& layer, const Pointer& at) {
    const JsonObjectReader entry(value, document_.file, at, faults_, "a transition",
                                 {"from", "to", "conditions", "exitTime"});
    AnimatorController::Transition transition;
    transition.from = entry.read<std::string>("from").value_or("");
    // An explicit empty string means the same as leaving the key out, so it is not looked up as a
    // state.
    if (!transition.from.empty()) checkState(layer, transition.from, entry.pointer("from"));
    const auto to = entry.require<std::string>("to", "the name of the state it leads to");
    // An unknown state is reported but the transition is still built; the recorded fault is what
    // keeps the controller from being returned.
    if (to) checkState(layer, *to, entry.pointer("to"));
    transition.exitTime = entry.read<float>("exitTime").value_or(transition.exitTime);
    if (const nlohmann::json* conditions = entry.array("conditions")) {
        for (std::size_t c = 0; c < conditions->size(); ++c) {
            if (auto condition = readCondition((*conditions)[c], entry.pointer("conditions") / c))
                transition.conditions.push_back(*condition);
        }
    }
    if (!to) return std::nullopt;
    transition.to = *to;
    return transition;
}

std::optional<AnimatorController::Condition> AnimatorControllerReader::readCondition(
    const nlohmann::json& value, const Pointer& at) {
    const JsonObjectReader entry(value, document_.file, at, faults_, "a condition",
                                 {"parameter", "mode", "threshold"});
    const auto parameter = entry.require<std::string>("parameter", "a parameter name");
    // Looks among the parameters accepted so far, which is all of them by the time layers are
    // read.
    if (parameter && !controller_.parameter(*parameter))
        entry.fault("parameter", "a parameter of this controller", "\"" + *parameter + "\"");
    // A condition without a mode is an If, and its threshold is 0 unless given.
    const auto mode = named(entry, "mode", kConditionModes, std::optional(Mode::If));
    const float threshold = entry.read<float>("threshold").value_or(0.0f);
    if (!parameter || !mode) return std::nullopt;
    return AnimatorController::Condition{*parameter, *mode, threshold};
}

void AnimatorControllerReader::checkState(const AnimatorController::Layer& layer, const std::string& state,
                                          const Pointer& at) {
    // Only records the fault and lets the caller go on. The list it adds to is the one read tests
    // at the end.
    if (!layer.state(state))
        faults_.add(document_.file, at, "a state of layer \"" + layer.name + "\"", "\"" + state + "\"");
}

}  // namespace fw

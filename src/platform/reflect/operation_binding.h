#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/registry.h"
#include "platform/core/ref.h"

namespace fw {

class GameObject;
class World;

// A call authored in content: the operation of a component (found by type name) on a target
// object, with fixed arguments. Buttons and ad outcomes invoke these.
struct OperationBinding {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    std::vector<nlohmann::json> arguments;

    // Calls it; a missing target or component, or a failed call, is logged and nothing more.
    // Object references among the arguments resolve from the target, through the world's resolver.
    void invoke(World& world) const;

    static void describe(Registry<OperationBinding>& r);
};

}  // namespace fw

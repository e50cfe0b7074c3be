#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/content/scene_plan.h"

namespace fw {

// Takes down a scene's build as SceneBuilder makes it, as a ScenePlan. A build that finds something
// the plan cannot name again (a reference to an object made outside the build) yields no plan, and
// its loads build from the file.
class ScenePlanRecorder {
public:
    // parent: nullptr for what the scene is placed under.
    void made(const GameObject& object, const GameObject* parent);
    // The object's name, tag, layer and pose, once they are read.
    void posed(const GameObject& object);
    void activated(const GameObject& object);
    void added(const GameObject& object, const TypeInfo& type, std::optional<bool> enabled);
    // A reference or asset lookup made while reading a field, before the field is taken down.
    void foundObject(const GameObject* object);
    void foundComponent(const Component* component);
    void foundAsset(const void* asset);
    void filled(const Component& component, const TypeInfo& type, const FieldInfo& field,
                const nlohmann::json& value);

    // The plan, or nothing when the build could not be taken down whole. Taken once.
    std::optional<ScenePlan> take();

private:
    std::uint32_t indexOf(const GameObject* object);
    std::uint32_t slotOf(const Component& component);

    ScenePlan plan_;
    std::unordered_map<const GameObject*, std::uint32_t> objects_;
    bool whole_ = true;
};

}  // namespace fw

/*
 * Turns the calls made during a scene's first build into a ScenePlan, replacing object and
 * component pointers with numbers that hold in a later build. made gives an object the next index
 * and the other calls look that index up, so an object must be reported through made before
 * anything else mentions it. Lookups and filled fields go to separate lists, both in call order,
 * which is the order the plan replays them in. An object or component that cannot be numbered
 * clears whole_, and take then gives no plan.
 */
#include "platform/content/scene_plan_recorder.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace fw {

void ScenePlanRecorder::made(const GameObject& object, const GameObject* parent) {
    const std::uint32_t parentIndex = parent ? indexOf(parent) : ScenePlan::kOutside;
    objects_.emplace(&object, static_cast<std::uint32_t>(plan_.objectCount_++));
    plan_.steps_.push_back(ScenePlan::Made{parentIndex, ScenePlan::headerOf(object)});
}

// The header read right after the object is made is the one it is made with.
void ScenePlanRecorder::posed(const GameObject& object) {
    const std::uint32_t index = indexOf(&object);
    // The last Made step belongs to the newest object, so its header can be replaced in place:
    // with three objects made, only index 2 passes 2 + 1 == 3. Once another step has followed, the
    // new header becomes a step of its own.
    if (auto* made = plan_.steps_.empty() ? nullptr : std::get_if<ScenePlan::Made>(&plan_.steps_.back());
        made && index + 1 == plan_.objectCount_) {
        made->header = ScenePlan::headerOf(object);
        return;
    }
    plan_.steps_.push_back(ScenePlan::Posed{index, ScenePlan::headerOf(object)});
}

void ScenePlanRecorder::activated(const GameObject& object) {
    plan_.steps_.push_back(ScenePlan::Activated{indexOf(&object), object.activeSelf()});
}

void ScenePlanRecorder::added(const GameObject& object, const TypeInfo& type, std::optional<bool> enabled) {
    plan_.steps_.push_back(ScenePlan::Added{indexOf(&object), &type, enabled});
}

void ScenePlanRecorder::foundObject(const GameObject* object) {
    // A failed lookup takes an entry too, or later answers would move up by one place.
    if (!object) {
        plan_.found_.push_back({ScenePlan::Found::Kind::Nothing});
        return;
    }
    plan_.found_.push_back({ScenePlan::Found::Kind::Object, indexOf(object)});
}

void ScenePlanRecorder::foundComponent(const Component* component) {
    if (!component) {
        plan_.found_.push_back({ScenePlan::Found::Kind::Nothing});
        return;
    }
    plan_.found_.push_back({ScenePlan::Found::Kind::Component, indexOf(&component->gameObject()), slotOf(*component)});
}

void ScenePlanRecorder::foundAsset(const void* asset) {
    plan_.found_.push_back({ScenePlan::Found::Kind::Asset, 0, 0, asset});
}

void ScenePlanRecorder::filled(const Component& component, const TypeInfo& type, const FieldInfo& field,
                                 const nlohmann::json& value) {
    plan_.fills_.push_back({indexOf(&component.gameObject()), slotOf(component), &type, &field, &value});
}

std::optional<ScenePlan> ScenePlanRecorder::take() {
    if (!whole_) return std::nullopt;
    whole_ = false;  // taken once
    return std::move(plan_);
}

std::uint32_t ScenePlanRecorder::indexOf(const GameObject* object) {
    const auto found = objects_.find(object);
    if (found != objects_.end()) return found->second;
    // The 0 returned here is only a filler, since take refuses the plan from now on.
    whole_ = false;
    return 0;
}

std::uint32_t ScenePlanRecorder::slotOf(const Component& component) {
    const auto& components = component.gameObject().components();
    const auto slot = std::find_if(components.begin(), components.end(),
                                   [&component](const auto& held) { return held.get() == &component; });
    if (slot == components.end()) whole_ = false;
    return static_cast<std::uint32_t>(slot - components.begin());
}

}  // namespace fw

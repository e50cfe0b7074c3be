/*
 * Counts objects by walking the JSON recursively. An object adds one, or the whole total of the
 * prefab it places, and then its children and those its overrides bring along. Totals of prefabs
 * are cached in the instance along with the chain being counted, so one ObjectCount can serve many
 * scenes and walk a shared prefab once.
 */
#include "platform/content/object_count.h"

#include <algorithm>

#include "platform/content/content_library.h"
#include "platform/content/scene_builder.h"

namespace fw {

ObjectCount::Total ObjectCount::ofScene(const nlohmann::json& scene) {
    Total total;
    if (scene.is_object() && scene.contains("objects")) {
        const nlohmann::json& objects = scene["objects"];
        if (objects.is_array())
            for (const nlohmann::json& object : objects) addObject(object, total);
    }
    return total;
}

ObjectCount::Total ObjectCount::ofPrefab(std::string_view name) {
    if (const auto known = prefabs_.find(name); known != prefabs_.end()) {
        if (counting_.contains(name))
            for (const std::string& link : counting_) cyclic_.insert(link);
        return known->second;
    }
    // Deeper chains are a fault of their own and are not made; counting stops there too.
    if (nesting_ >= SceneBuilder::kMaxPrefabNesting) return Total{1, false};
    // The empty entry goes in before the walk, so a prefab that places itself finds it above and
    // returns instead of recursing forever.
    prefabs_.emplace(std::string(name), Total{});
    Total total;
    ++nesting_;
    counting_.emplace(name);
    if (const JsonDocument* prefab = library_.prefab(name)) addObject(prefab->root, total);
    counting_.erase(counting_.find(name));
    --nesting_;
    // Replaces the empty entry with the finished total.
    prefabs_[std::string(name)] = total;
    return total;
}

void ObjectCount::addObject(const nlohmann::json& object, Total& total) {
    if (!object.is_object() || total.oversized()) return;
    const auto prefab = object.find("prefab");
    if (prefab != object.end() && prefab->is_string()) {
        const Total placed = ofPrefab(prefab->get_ref<const std::string&>());
        total.placesOversized = total.placesOversized || placed.oversized() || placed.placesOversized;
        // At least 1, because a prefab that is not found, or is still being counted, reports 0,
        // yet the object placing it counts.
        add(total, std::max<std::size_t>(placed.objects, 1));
    } else {
        add(total, 1);
    }
    addChildren(object, total);
    const auto overrides = object.find("overrides");
    if (prefab != object.end() && overrides != object.end() && overrides->is_object())
        for (const nlohmann::json& edits : *overrides) addChildren(edits, total);
}

void ObjectCount::addChildren(const nlohmann::json& holder, Total& total) {
    if (!holder.is_object()) return;
    const auto children = holder.find("children");
    if (children == holder.end() || !children->is_array()) return;
    for (const nlohmann::json& child : *children) addObject(child, total);
}

void ObjectCount::add(Total& total, std::size_t objects) {
    // Both numbers are at most kCap + 1, so the sum cannot overflow: 99,999 + 10 is stored as
    // 100,001, which already reads as oversized.
    total.objects = std::min(total.objects + objects, kCap + 1);
}

}  // namespace fw

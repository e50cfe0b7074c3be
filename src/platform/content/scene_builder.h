#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/fault_list.h"
#include "platform/content/json_document.h"
#include "platform/content/json_object_reader.h"
#include "platform/content/path_resolver.h"
#include "platform/content/scene_plan_recorder.h"
#include "platform/core/ref.h"
#include "platform/reflect/field_error.h"

namespace fw {

class ContentLibrary;
class TypeInfo;
class SceneQuery;
struct FieldInfo;
class World;

// Makes scene objects from scene and prefab files, in two passes inside one World::construct: first
// every object with its components (so references can point anywhere, also forwards), then every
// authored field, read through the engine's codecs with this builder resolving the references.
// Nothing wakes before the fields are in. Problems become faults and building goes on.
//
// A scene file is {"objects": [object...]}; a prefab file is one object. An object:
//   {"name": "Panel", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z]},
//    "components": [{"type": "Text", "enabled": true, "fields": {"text": "Hi"}}],
//    "children": [object...]}
// A prefab instance names its prefab and changes it; "components" and "children" are added:
//   {"prefab": "beasts/shark", "name": "Shark", "transform": {...}, "active": false,
//    "set": {"Animator": {"speed": 2}},                       fields of components the prefab has
//    "components": [...], "children": [...],
//    "overrides": {"Costumes/Gold": {"active": true, "set": {...}, ...}}}   objects inside it by path
class SceneBuilder : public PathResolver {
public:
    // Where absolute paths start: the scene's own root objects, the live world (a prefab made while
    // playing), or nowhere yet (a prefab checked on its own, whose scene paths cannot be known).
    enum class Scope { Scene, LiveWorld, Unchecked };
    // Prefabs inside prefabs inside prefabs...: a chain longer than this is a fault.
    static constexpr std::size_t kMaxPrefabNesting = 32;

    SceneBuilder(const ContentLibrary& library, World& world, Scope scope);

    void buildScene(const JsonDocument& scene, GameObject* parent = nullptr);
    GameObject* buildPrefab(const JsonDocument& prefab, std::string_view name, GameObject* parent = nullptr);

    const FaultList& faults() const { return faults_; }
    // Takes down what the next build makes, for later loads to replay.
    void recordInto(ScenePlanRecorder& recorder) { recorder_ = &recorder; }

    GameObject* object(const nlohmann::json& reference) override;
    Component* component(const nlohmann::json& reference, std::string_view typeName) override;
    const void* asset(std::string_view kind, const nlohmann::json& reference) override;

private:
    using Pointer = JsonPath;

    // A component made, and where a fault about it belongs: the placed prefab in the scene file when
    // it came from one, else its own entry.
    struct MadeComponent {
        Ref<Component> component;
        const TypeInfo* type;
        const std::string* file;
        Pointer at;
    };

    // Fields waiting for the second pass.
    struct PendingFields {
        Ref<Component> component;
        const TypeInfo* type;
        const nlohmann::json* fields;
        const std::string* file;
        Pointer at;
    };

    GameObject* makeObject(const nlohmann::json& authored, const std::string& file, const Pointer& at,
                           GameObject* parent);
    GameObject* makeInstance(const nlohmann::json& authored, const std::string& file, const Pointer& at,
                             GameObject* parent);
    const JsonDocument* findPrefab(const JsonObjectReader& instance);
    void applyEdits(GameObject& object, const JsonObjectReader& edits);
    void applyName(GameObject& object, const JsonObjectReader& edits);
    void applyTransform(GameObject& object, const JsonObjectReader& edits);
    void applyActive(GameObject& object, const JsonObjectReader& edits);
    void addComponents(GameObject& object, const JsonObjectReader& edits);
    void setFields(GameObject& object, const JsonObjectReader& edits);
    void addChildren(GameObject& object, const JsonObjectReader& edits);
    void applyOverrides(GameObject& root, const JsonObjectReader& instance);
    // The component type a name gives; nothing, and no fault, for any other value.
    const TypeInfo* knownComponentType(const nlohmann::json& name) const;
    // As knownComponentType, with a fault at "at" for what names no component type.
    const TypeInfo* componentType(const nlohmann::json& name, const std::string& file, const Pointer& at);

    void fillFields();
    void checkRequired();
    void checkTag(GameObject& object, const JsonObjectReader& edits);
    std::optional<FieldError> unknownTag(const std::string& tag) const;
    void checkTagNames(const nlohmann::json& value) const;
    static void checkChoice(const FieldInfo& field, double number, const nlohmann::json& value);
    void checkRules(const MadeComponent& made, const FieldInfo& field, const void* self,
                    const SceneQuery& scene);
    GameObject* makePlaceholder(const JsonObjectReader& instance, GameObject* parent);
    void fill(const PendingFields& pending);
    void readField(const FieldInfo& field, void* self, const nlohmann::json& value);
    void checkBindings(const nlohmann::json& value, const std::string& file, const Pointer& at);
    void checkBinding(const nlohmann::json& binding, const std::string& file, const Pointer& at);

    GameObject* findAbsolute(std::string_view path) const override;
    bool checksAbsolute() const override { return scope_ != Scope::Unchecked; }
    std::optional<GameObject*> parentOf(const GameObject& node) const override;
    bool isPlaceholder(const GameObject& node) const override { return placeholders_.contains(&node); }
    std::vector<GameObject*> roots() const override;

    const ContentLibrary& library_;
    World& world_;
    Scope scope_;
    FaultList faults_;
    std::vector<GameObject*> roots_;        // the scene's top objects, where absolute paths start
    std::vector<std::string> prefabChain_;  // prefabs being made, outermost first, to catch cycles
    std::vector<PendingFields> pending_;
    std::vector<MadeComponent> made_;
    std::optional<MadeComponent> site_;         // the prefab placed in the scene file that is being made
    std::set<const GameObject*> placeholders_;  // stand-ins for prefabs that could not be made
    const std::vector<std::string_view>& tags_;
    std::set<std::pair<const Component*, const FieldInfo*>> unread_;  // fields whose value had a fault
    // Where each authored field's value is written.
    std::map<std::pair<const Component*, const FieldInfo*>, std::pair<const std::string*, Pointer>> authored_;
    GameObject* outside_ = nullptr;  // what the scene or prefab is placed under
    ScenePlanRecorder* recorder_ = nullptr;
    bool readingField_ = false;  // lookups made now belong to the field being read
};

}  // namespace fw

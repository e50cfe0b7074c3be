#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace fw {

class Component;
class GameObject;
class ReferenceResolver;
class SceneQuery;

// A game rule on an authored value that needs the whole built scene to check (what a reference points
// at, the navigation mesh): what the game expects, and the test giving what was found when it is
// broken.
struct FieldRule {
    std::string expected;
    std::function<std::optional<std::string>(const void* self, const SceneQuery& scene)> broken;
};

template <class T>
class Registry;

// One authored field of a component or record: how to read it from content, write it out, and what
// a freshly made object holds.
struct FieldInfo {
    std::string name;
    std::string typeName;
    nlohmann::json defaultValue;
    nlohmann::json (*valueSchema)() = nullptr;  // the JSON Schema of the field's type, made when asked for
    std::function<void(void* self, const nlohmann::json& value, ReferenceResolver* resolver)> read;
    std::function<nlohmann::json(const void* self)> write;

    // Rules the game puts on the authored value, declared beside the field (see Registry):
    bool mustBePositive = false;  // a number the game moves or divides by: above zero
    std::string requiredFor;      // a reference the game cannot do without: what for ("" = optional)
    std::vector<std::string> choices;  // an enumeration's values by number, for the names in faults
    bool holdsTags = false;            // a tag name, or a list of them, compared against object tags
    std::vector<FieldRule> rules;
    std::function<std::optional<double>(const void* self)> number;  // numbers and enumerations
    std::function<bool(const void* self)> isSet;                    // references only

    // What content may write here, as JSON Schema (its "title" names the type), with the default and
    // the rules above. Only the reference of types asks, so it is not kept.
    nlohmann::json schema() const;
};

// One public operation: a name, its parameter types, and how to call it with JSON arguments. The call
// gives back what the operation returns as JSON (null for operations that return nothing or a value
// without a JSON form).
struct OperationInfo {
    std::string name;
    std::vector<std::string> parameterTypes;
    // Reads one argument as its parameter would and throws FieldError when it does not fit.
    std::function<void(std::size_t index, const nlohmann::json& argument, ReferenceResolver* resolver)>
        checkArgument;
    std::function<nlohmann::json(void* self, const std::vector<nlohmann::json>& arguments,
                                 ReferenceResolver* resolver)>
        invoke;
};

// The reflection table of one type: its authored fields and public operations, built once from the
// type's static describe(Registry<T>&). Scene files, button bindings, the runner and tests use it.
class TypeInfo {
public:
    template <class T>
    static const TypeInfo& of();

    const std::string& name() const { return name_; }
    const std::string& purpose() const { return purpose_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<OperationInfo>& operations() const { return operations_; }
    // The object tags the type's code looks for ("Up", "AI"): content may use only tags some type knows.
    const std::vector<std::string>& tags() const { return tags_; }
    const FieldInfo* field(std::string_view name) const;
    // The JSON Schema of an object of these fields (a component's "fields", a record), every one optional.
    nlohmann::json fieldsSchema() const;
    const OperationInfo* operation(std::string_view name) const;
    // An operation may be registered under one name for several argument counts: the one taking
    // that many, else the first of the name (whose count a mismatch is reported against).
    const OperationInfo* operation(std::string_view name, std::size_t argumentCount) const;
    bool isComponent() const { return static_cast<bool>(add_); }
    // Rules on the component as a whole (several fields together, or where it stands).
    const std::vector<FieldRule>& rules() const { return rules_; }
    // A story task: an object of a level's task list must hold one (on it or below it).
    bool isStageTask() const { return stageTask_; }
    // The most components of this type one scene may hold, and why (0: no limit).
    std::size_t perSceneLimit() const { return perSceneLimit_; }
    const std::string& perSceneLimitReason() const { return perSceneLimitReason_; }

    // Components only: adds a new one to an object, and finds the object's instance of this type.
    Component& addTo(GameObject& object) const { return add_(object); }
    void* self(Component& component) const { return cast_(component); }

    // Calls an operation; returns an error text when the name, the argument count or a value is wrong,
    // or when the operation throws ("Cannot call T.op: ..."). It never throws itself.
    // The operation's return value goes to result when one is given.
    std::optional<std::string> call(Component& component, std::string_view operation,
                                    const std::vector<nlohmann::json>& arguments,
                                    ReferenceResolver* resolver = nullptr,
                                    nlohmann::json* result = nullptr) const;

private:
    template <class T>
    friend class Registry;

    std::string name_;
    std::string purpose_;
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::vector<std::string> tags_;
    std::vector<FieldRule> rules_;
    bool stageTask_ = false;
    std::size_t perSceneLimit_ = 0;
    std::string perSceneLimitReason_;
    std::function<Component&(GameObject&)> add_;
    std::function<void*(Component&)> cast_;
};

// "LevelManager" for ::LevelManager, "Text" for fw::Text.
std::string readableTypeName(const std::type_info& type);

}  // namespace fw

#include "platform/reflect/registry.h"

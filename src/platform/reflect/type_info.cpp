/*
 * Answers lookups in a type's reflection table, runs its operations on JSON arguments and
 * describes its fields as JSON Schema. A call picks the operation by name and argument count,
 * casts the component to the described type, then runs the stored invoker and turns a mismatch or
 * standard exception into text. The helpers at the end word C++ types and JSON values for people
 * to read.
 */
#include "platform/reflect/type_info.h"

#include <exception>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace fw {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields_)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Calls valueSchema unchecked, so the entry must have it set, as Registry::field does.
nlohmann::json FieldInfo::schema() const {
    nlohmann::json out = valueSchema();
    out["default"] = defaultValue;
    if (mustBePositive) out["exclusiveMinimum"] = 0;
    if (!requiredFor.empty()) out["description"] = "set in every scene: " + requiredFor;
    return out;
}

nlohmann::json TypeInfo::fieldsSchema() const {
    nlohmann::json properties = nlohmann::json::object();
    for (const FieldInfo& f : fields_) properties[f.name] = f.schema();
    // Refusing additional properties matches the record codec, which throws on a key that names no
    // field.
    nlohmann::json schema = {
        {"title", name_}, {"type", "object"}, {"properties", properties}, {"additionalProperties", false}};
    if (!purpose_.empty()) schema["description"] = purpose_;
    return schema;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName) const {
    for (const OperationInfo& op : operations_)
        if (op.name == operationName) return &op;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view operationName, std::size_t argumentCount) const {
    for (const OperationInfo& op : operations_)
        if (op.name == operationName && op.parameterTypes.size() == argumentCount) return &op;
    // With "Done" registered for 0 and 1 parameters, 2 arguments fall through to the first entry,
    // and call() reports that it takes 0.
    return operation(operationName);
}

std::optional<std::string> TypeInfo::call(Component& component, std::string_view operationName,
                                          const std::vector<nlohmann::json>& arguments,
                                          ReferenceResolver* resolver, nlohmann::json* result) const {
    const OperationInfo* op = operation(operationName, arguments.size());
    if (!op) return name_ + " has no operation " + std::string(operationName);
    // Must come before the invoker, which indexes the arguments by parameter position without a
    // bounds check.
    if (arguments.size() != op->parameterTypes.size()) {
        return name_ + "." + op->name + " takes " + std::to_string(op->parameterTypes.size()) +
               " argument(s), " + std::to_string(arguments.size()) + " given";
    }
    // The invoker casts this void* straight back to the described type, so it has to come from
    // that type's own cast.
    void* target = self(component);
    if (!target) return std::string(component.typeName()) + " is not a " + name_;
    try {
        nlohmann::json returned = op->invoke(target, arguments, resolver);
        // Written only on success: after a failure the caller's value is unchanged.
        if (result) *result = std::move(returned);
    } catch (const FieldError& wrong) {
        return name_ + "." + op->name + ": " + wrong.what();
    } catch (const std::exception& failure) {
        // An operation that cannot take its arguments says so itself; this keeps the game going if one
        // does not.
        return "Cannot call " + name_ + "." + op->name + ": " + failure.what();
    }
    return std::nullopt;
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its buffer with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Keep the last name: "fw::Text" reads "Text"; template arguments never name components.
    const auto scope = name.rfind("::");
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

std::string jsonKind(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "the number " + value.dump();
        case nlohmann::json::value_t::string:
            // dump() keeps the quotes, so the text "5" stays distinct from the number 5.
            return "the string " + value.dump();
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(value.size());
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

}  // namespace fw

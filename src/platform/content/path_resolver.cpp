#include "platform/content/path_resolver.h"

#include "platform/reflect/field_codec.h"
#include "platform/reflect/type_registry.h"
#include "platform/core/game_object.h"

namespace fw {
namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

bool isRelative(std::string_view path) {
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// An object reference as a path string.
std::string pathOf(const nlohmann::json& reference) {
    if (reference.is_string()) return reference.get<std::string>();
    if (reference.is_object() && reference.size() == 1 && reference.contains("path") &&
        reference["path"].is_string())
        return reference["path"].get<std::string>();
    throw FieldError("an object path", jsonKind(reference));
}

// Absolute paths are plain child names; "." and ".." belong to relative ones only.
void checkAbsolute(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            throw FieldError("an object path of names separated by \"/\"", inQuotes(path));
        start = slash + 1;
    }
}

}  // namespace

GameObject* PathResolver::object(const nlohmann::json& reference) {
    return at(pathOf(reference));
}

Component* PathResolver::component(const nlohmann::json& reference, std::string_view typeName) {
    std::string path;
    std::string type(typeName);
    if (reference.is_object() && reference.contains("object")) {
        for (const auto& [key, value] : reference.items()) {
            if (key != "object" && key != "component")
                throw FieldError("a component reference {\"object\": path, \"component\": type}",
                                 inQuotes(key));
        }
        path = pathOf(reference["object"]);
        if (reference.contains("component")) {
            if (!reference["component"].is_string())
                throw FieldError("a component type name", jsonKind(reference["component"]));
            type = reference["component"].get<std::string>();
        }
    } else {
        path = pathOf(reference);
    }
    if (type.empty())
        throw FieldError("a component reference {\"object\": path, \"component\": type}",
                         jsonKind(reference));
    GameObject* target = at(path);
    if (!target) return nullptr;
    Component* found = componentOn(*target, type, types_);
    if (!found) throw FieldError("a " + type + " on " + inQuotes(path), "an object without one");
    return found;
}

Component* PathResolver::componentOn(const GameObject& object, std::string_view typeName,
                                     const TypeRegistry* types) {
    const TypeInfo* type = types ? types->find(typeName) : nullptr;
    if (!type || !type->isComponent()) return object.componentByType(typeName);
    for (const auto& component : object.components()) {
        if (type->self(*component)) return component.get();
    }
    return nullptr;
}

std::optional<GameObject*> PathResolver::parentOf(const GameObject& node) const {
    return node.parent();
}

GameObject* PathResolver::at(const std::string& path) const {
    if (path.empty()) throw FieldError("an object path", "an empty string");
    if (isRelative(path)) return walkRelative(path);
    checkAbsolute(path);
    GameObject* found = findAbsolute(path);
    if (!found && checksAbsolute()) throw FieldError("an object at " + inQuotes(path), "nothing there");
    return found;
}

GameObject* PathResolver::walkRelative(const std::string& path) const {
    if (!origin_) throw FieldError("an absolute object path here", inQuotes(path));
    GameObject* node = origin_;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = std::string_view(path).substr(start, slash - start);
        if (part.empty()) throw FieldError("an object path of names separated by \"/\"", inQuotes(path));
        if (part == "..") {
            const std::optional<GameObject*> parent = parentOf(*node);
            if (!parent) return nullptr;
            node = *parent;
        } else if (part != ".") {
            node = node->findChild(part);
        }
        if (!node)
            throw FieldError("an object at " + inQuotes(path) + " from " + inQuotes(origin_->name),
                             "nothing there");
        start = slash + 1;
    }
    return node;
}

}  // namespace fw

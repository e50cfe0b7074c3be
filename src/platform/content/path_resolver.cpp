/*
 * Follows path strings through the object tree to a GameObject, and from there to a component.
 * Both public lookups go through at, which sends relative paths to walkRelative, starting from the
 * origin, and absolute ones to the subclass's findAbsolute. There are three outcomes: a pointer;
 * nullptr where the subclass says the answer cannot be known yet; or an exception, FieldError for
 * a bad path and ReportedFault where a placeholder already has its own fault.
 */
#include "platform/content/path_resolver.h"

#include "platform/content/reported_fault.h"
#include "platform/content/similar_name.h"
#include "platform/core/game_object.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/type_registry.h"

namespace fw {
namespace {

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Only a whole "." or ".." step counts, so a name such as ".hidden" is still taken as absolute.
bool isRelative(std::string_view path) {
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

// An object reference as a path string.
std::string pathOf(const nlohmann::json& reference) {
    if (reference.is_string()) return reference.get<std::string>();
    // The size test refuses extra keys beside "path", so a misspelled or misplaced key is not
    // silently ignored.
    if (reference.is_object() && reference.size() == 1 && reference.contains("path") &&
        reference["path"].is_string())
        return reference["path"].get<std::string>();
    throw FieldError("an object path", jsonKind(reference));
}

// Absolute paths are plain child names; "." and ".." belong to relative ones only.
void checkAbsolute(std::string_view path) {
    std::size_t start = 0;
    // The <= gives a trailing slash one more round: for "A/" the second part starts at 2, the end
    // of the text, is empty and is refused.
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            throw FieldError("an object path of names separated by \"/\"", inQuotes(path));
        start = slash + 1;
    }
}

std::vector<std::string_view> namesOf(const std::vector<GameObject*>& objects) {
    std::vector<std::string_view> names;
    for (const GameObject* object : objects) names.push_back(object->name);
    return names;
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
            // A type written in the reference wins over the one the field suggests.
            type = reference["component"].get<std::string>();
        }
    } else {
        path = pathOf(reference);
    }
    if (type.empty())
        throw FieldError("a component reference {\"object\": path, \"component\": type}",
                         jsonKind(reference));
    GameObject* target = at(path);
    // No fault here: at has already thrown for a path known to be wrong, so nullptr means it
    // cannot be judged yet.
    if (!target) return nullptr;
    if (isPlaceholder(*target)) throw ReportedFault();
    Component* found = componentOn(*target, type, types_);
    if (!found) throw FieldError("a " + type + " on " + inQuotes(path), "an object without one");
    return found;
}

Component* PathResolver::componentOn(const GameObject& object, std::string_view typeName,
                                     const TypeRegistry* types) {
    const TypeInfo* type = types ? types->find(typeName) : nullptr;
    // Without a registry, or for a name it does not know as a component, only the object's own
    // lookup by name is left. Otherwise self tests each component in order, which also accepts
    // derived types.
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
    if (found || !checksAbsolute()) return found;
    // Comes before the general error, so a path into a failed prefab is not reported as a second,
    // misleading fault.
    checkPlaceholders(path);
    throw FieldError("an object at " + inQuotes(path), "nothing there" + absoluteHint(path));
}

// The first name along the path that is not there, and the closest name that is.
std::string PathResolver::absoluteHint(std::string_view path) const {
    const GameObject* above = nullptr;
    // Tries ever longer prefixes. For "Canvas/StrtPanel" it finds "Canvas", then misses the whole
    // path, and so compares "StrtPanel" with the children of Canvas. A miss on the first name is
    // compared with the roots instead.
    for (std::size_t end = 0; end != std::string_view::npos;) {
        const std::size_t start = end == 0 ? 0 : end + 1;
        end = path.find('/', start);
        const GameObject* found = findAbsolute(path.substr(0, end));
        if (!found) {
            const std::string_view part =
                path.substr(start, end == std::string_view::npos ? end : end - start);
            return didYouMean(part, namesOf(above ? above->children() : roots()));
        }
        above = found;
    }
    return "";
}

// Looks at each prefix that ends before a slash: "A" and "A/B" for "A/B/C". The first one missing
// ends the search, as nothing can lie below it.
void PathResolver::checkPlaceholders(std::string_view path) const {
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;
         slash = path.find('/', slash + 1)) {
        const GameObject* above = findAbsolute(path.substr(0, slash));
        if (!above) return;
        if (isPlaceholder(*above)) throw ReportedFault();
    }
}

GameObject* PathResolver::walkRelative(const std::string& path) const {
    // Without an origin there is nothing for "." or ".." to start from.
    if (!origin_) throw FieldError("an absolute object path here", inQuotes(path));
    GameObject* node = origin_;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = std::string_view(path).substr(start, slash - start);
        if (part.empty()) throw FieldError("an object path of names separated by \"/\"", inQuotes(path));
        if (part == "..") {
            // An empty optional means the parent cannot be known yet and ends the walk quietly,
            // while a null parent is a step above the top and becomes the error below.
            const std::optional<GameObject*> parent = parentOf(*node);
            if (!parent) return nullptr;
            node = *parent;
        } else if (part != ".") {
            // Only a step down into a placeholder is stopped; "." and ".." may still pass from it
            // to real objects.
            if (isPlaceholder(*node)) throw ReportedFault();
            GameObject* child = node->findChild(part);
            if (!child)
                throw FieldError("an object at " + inQuotes(path) + " from " + inQuotes(origin_->name),
                                 "nothing there" + didYouMean(part, namesOf(node->children())));
            node = child;
        }
        if (!node)
            throw FieldError("an object at " + inQuotes(path) + " from " + inQuotes(origin_->name),
                             "nothing there");
        start = slash + 1;
    }
    return node;
}

}  // namespace fw

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/reference_resolver.h"

namespace fw {

class TypeRegistry;

// Resolves object and component references written as paths.
//
// An object reference is a path string (or {"path": "..."}):
//   "Canvas/StartPanel"   absolute: from a root object of the scene, through child names
//   "./Body/Fin"          relative to the object whose component holds the reference ("." is that object)
//   "../Shadow"           ".." steps up to the parent, so this is a sibling
// A component reference is {"object": path, "component": "Text"}, or just a path when the field's
// component type is known (the first component of that type on the object).
//
// Subclasses say where absolute paths start and how assets are found.
class PathResolver : public ReferenceResolver {
public:
    GameObject* object(const nlohmann::json& reference) override;
    Component* component(const nlohmann::json& reference, std::string_view typeName) override;

    // The first component on the object that is (or derives from) the named type.
    static Component* componentOn(const GameObject& object, std::string_view typeName,
                                  const TypeRegistry* types);

protected:
    explicit PathResolver(const TypeRegistry* types) : types_(types) {}

    void setOrigin(GameObject* origin) { origin_ = origin; }
    GameObject* origin() const { return origin_; }

    // The object at an absolute path; nullptr when there is none.
    virtual GameObject* findAbsolute(std::string_view path) const = 0;
    // False where absolute paths cannot be known yet (a prefab checked on its own): they then
    // resolve to nothing without complaint.
    virtual bool checksAbsolute() const { return true; }
    // The object ".." steps up to from node: nullptr when there is none, nothing at all where that
    // cannot be known yet (above the root of such a prefab), which resolves to nothing without complaint.
    virtual std::optional<GameObject*> parentOf(const GameObject& node) const;
    // A stand-in for a prefab that could not be made, which has its own fault: paths into it, and
    // components asked of it, resolve to nothing and throw ReportedFault.
    virtual bool isPlaceholder(const GameObject&) const { return false; }
    // Where absolute paths start, for a "did you mean" when one finds nothing.
    virtual std::vector<GameObject*> roots() const { return {}; }

private:
    GameObject* at(const std::string& path) const;
    GameObject* walkRelative(const std::string& path) const;
    // Throws ReportedFault when an absolute path that found nothing runs through a placeholder.
    void checkPlaceholders(std::string_view path) const;
    std::string absoluteHint(std::string_view path) const;

    const TypeRegistry* types_;
    GameObject* origin_ = nullptr;
};

}  // namespace fw

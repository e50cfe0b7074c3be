#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace fw {

class Component;
class GameObject;
class World;

// Turns the references written in content (object paths, component references, asset names) into
// live things. The content loader provides one; values read without one (runner arguments) can only
// hold plain data.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Each throws FieldError when the reference cannot be resolved.
    virtual GameObject* object(const nlohmann::json& reference) = 0;
    virtual Component* component(const nlohmann::json& reference, std::string_view typeName) = 0;
    // Named assets (sound clips, sprites, animation controllers), looked up by kind.
    virtual const void* asset(std::string_view kind, const nlohmann::json& reference) = 0;
};

}  // namespace fw

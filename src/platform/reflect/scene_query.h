#pragma once

#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

namespace fw {

class GameObject;

// What content rules may ask of a scene once it is built, beyond its objects: where its characters
// can walk. Answered by the content checker from the scene's colliders.
class SceneQuery {
public:
    virtual ~SceneQuery() = default;
    // Whether the point lies on the navigation mesh the scene's agents walk (its walkable surfaces).
    virtual bool onNavigationMesh(const glm::vec3& point) const = 0;
    // Whether a walker gets from one point to the other over the level's ground: the solid colliders
    // below the level's object and those outside the group of levels it belongs to.
    virtual bool reachable(const GameObject& level, const glm::vec3& from, const glm::vec3& to) const = 0;
};

// "(10, 0, 2)", for what a rule found.
inline std::string pointText(const glm::vec3& point) {
    return fmt::format("({}, {}, {})", point.x, point.y, point.z);
}

}  // namespace fw

#pragma once

#include <glm/glm.hpp>

namespace fw {

// An axis-aligned box in world space, as a collider reports its extent.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 size{0.0f};

    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }
    bool contains(const glm::vec3& point) const {
        return glm::all(glm::greaterThanEqual(point, min())) && glm::all(glm::lessThanEqual(point, max()));
    }
    bool intersects(const Bounds& other) const {
        return glm::all(glm::lessThanEqual(min(), other.max())) &&
               glm::all(glm::lessThanEqual(other.min(), max()));
    }
};

}  // namespace fw

#pragma once

#include <glm/glm.hpp>

namespace fw {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray, line or sweep met first: the collider, where, and the surface normal there.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // from the ray's origin along its direction

    GameObject& gameObject() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace fw

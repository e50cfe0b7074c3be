#pragma once

#include <glm/glm.hpp>

namespace fw {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One obstacle met by CharacterController::Move, delivered to the components of the moving object.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;   // the obstacle
    glm::vec3 point{0.0f};          // contact point, world space
    glm::vec3 normal{0.0f};         // obstacle surface normal, pointing at the controller
    glm::vec3 moveDirection{0.0f};  // unit direction of the requested motion
    float moveLength = 0.0f;        // length of the requested motion

    GameObject& gameObject() const;  // the obstacle's object
    Transform& transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace fw

/*
 * Reaches the obstacle's object, transform and rigid body through the hit's collider pointer,
 * which must be set before any call.
 */
#include "platform/physics/controller_collider_hit.h"

#include "platform/physics/collider.h"

namespace fw {

GameObject& ControllerColliderHit::gameObject() const {
    return collider->gameObject();
}

Transform& ControllerColliderHit::transform() const {
    return collider->transform();
}

Rigidbody* ControllerColliderHit::rigidbody() const {
    return collider->attachedRigidbody();
}

}  // namespace fw

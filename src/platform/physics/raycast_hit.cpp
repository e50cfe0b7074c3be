/*
 * Answers through the hit's collider, which must be set: a default-constructed hit has none to
 * ask.
 */
#include "platform/physics/raycast_hit.h"

#include "platform/physics/collider.h"

namespace fw {

GameObject& RaycastHit::gameObject() const {
    return collider->gameObject();
}

Transform& RaycastHit::transform() const {
    return collider->transform();
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider->attachedRigidbody();
}

}  // namespace fw

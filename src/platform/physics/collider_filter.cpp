/*
 * Turns a broadphase candidate into its collider, dropping candidates without one and unregistered
 * colliders before the filter is asked.
 */
#include "platform/physics/collider_filter.h"

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"

namespace fw {

Collider* acceptedCollider(const btBroadphaseProxy* proxy, const ColliderFilter& filter) {
    Collider* collider = colliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return collider && collider->registered() && filter(*collider) ? collider : nullptr;
}

}  // namespace fw

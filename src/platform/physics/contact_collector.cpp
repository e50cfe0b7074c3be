/*
 * Collects the distinct colliders that Bullet's contact test finds against one probe.
 * needsCollision screens candidates first, then addSingleResult appends to the caller's list,
 * which must outlive the collector, as must the probe.
 */
#include "platform/physics/contact_collector.h"

#include <algorithm>

#include "platform/physics/bullet_bridge.h"

namespace fw {

ContactCollector::ContactCollector(const btCollisionObject& probe, ColliderFilter filter,
                                   std::vector<Collider*>& touching)
    : probe_(probe), filter_(std::move(filter)), touching_(touching) {
    touching_.clear();
}

bool ContactCollector::needsCollision(btBroadphaseProxy* proxy) const {
    return acceptedCollider(proxy, filter_) != nullptr;
}

btScalar ContactCollector::addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* first, int, int,
                                           const btCollisionObjectWrapper* second, int, int) {
    // The probe may arrive as either object of the pair, so the one that is not the probe counts.
    const btCollisionObject* other =
        first->getCollisionObject() == &probe_ ? second->getCollisionObject() : first->getCollisionObject();
    Collider* collider = colliderOf(other);
    if (collider && std::find(touching_.begin(), touching_.end(), collider) == touching_.end())
        touching_.push_back(collider);
    return 0;
}

}  // namespace fw

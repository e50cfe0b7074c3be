#include "platform/physics/ray_collector.h"

#include "platform/physics/bullet_bridge.h"

namespace fw {

RayCollector::RayCollector(const btVector3& from, const btVector3& to, ColliderFilter filter,
                           bool closestOnly)
    : from_(from), to_(to), filter_(std::move(filter)), closestOnly_(closestOnly) {}

bool RayCollector::needsCollision(btBroadphaseProxy* proxy) const {
    return acceptedCollider(proxy, filter_) != nullptr;
}

btScalar RayCollector::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    const btCollisionObject* object = result.m_collisionObject;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    const btScalar fraction = result.m_hitFraction;
    RaycastHit hit;
    hit.collider = colliderOf(object);
    hit.point = toGlm(from_.lerp(to_, fraction));
    hit.normal = glm::normalize(toGlm(normal));
    hit.distance = fraction * (to_ - from_).length();
    hits_.push_back(hit);
    m_collisionObject = object;
    if (closestOnly_ && fraction < m_closestHitFraction) m_closestHitFraction = fraction;
    return closestOnly_ ? m_closestHitFraction : btScalar(1);
}

}  // namespace fw

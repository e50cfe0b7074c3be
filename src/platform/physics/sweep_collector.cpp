#include "platform/physics/sweep_collector.h"

#include "platform/physics/bullet_bridge.h"

namespace fw {

SweepCollector::SweepCollector(const btVector3& from, const btVector3& to, ColliderFilter filter)
    : from_(from), to_(to), filter_(std::move(filter)) {}

bool SweepCollector::needsCollision(btBroadphaseProxy* proxy) const {
    return acceptedCollider(proxy, filter_) != nullptr;
}

btScalar SweepCollector::addSingleResult(btCollisionWorld::LocalConvexResult& result,
                                         bool normalInWorldSpace) {
    const btCollisionObject* object = result.m_hitCollisionObject;
    const btVector3 normal = normalInWorldSpace
                                 ? result.m_hitNormalLocal
                                 : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    const btVector3 motion = to_ - from_;
    if (normal.dot(motion) >= 0 || result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    RaycastHit hit;
    hit.collider = colliderOf(object);
    hit.point = toGlm(result.m_hitPointLocal);
    hit.normal = glm::normalize(toGlm(normal));
    hit.distance = result.m_hitFraction * motion.length();
    nearest_ = hit;
    return m_closestHitFraction;
}

}  // namespace fw

/*
 * Narrows a convex sweep down to one hit. Bullet asks needsCollision before testing a shape, then
 * hands contacts to addSingleResult, which either replaces nearest_ and shortens the search or
 * leaves both as they were.
 */
#include "platform/physics/sweep_collector.h"

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"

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
    const btScalar fraction = result.m_hitFraction;
    Collider* collider = colliderOf(object);
    const bool nearer = !nearest_ || fraction < nearestFraction_ ||
                        (fraction == nearestFraction_ && collider->id() < nearest_->collider->id());
    // Returning the old fraction keeps the search open for a facing surface farther on. A sweep
    // with no motion has a dot product of 0, so it never records a hit.
    if (normal.dot(motion) >= 0 || !nearer) return m_closestHitFraction;
    // Kept raw for the tie test, as passingTies may alter the value given to Bullet.
    nearestFraction_ = fraction;
    m_closestHitFraction = passingTies(fraction);
    RaycastHit hit;
    hit.collider = collider;
    hit.point = toGlm(result.m_hitPointLocal);
    hit.normal = glm::normalize(toGlm(normal));
    hit.distance = result.m_hitFraction * motion.length();
    nearest_ = hit;
    return m_closestHitFraction;
}

}  // namespace fw

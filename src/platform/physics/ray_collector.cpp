/*
 * Turns each hit Bullet reports along a ray into a RaycastHit with a world-space point, normal and
 * distance. In closest mode it keeps one hit and narrows the search as it goes; otherwise it
 * appends each hit, unsorted.
 */
#include "platform/physics/ray_collector.h"

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"

namespace fw {

RayCollector::RayCollector(const btVector3& from, const btVector3& to, int queryGroup, int layerMask,
                           bool closestOnly)
    : from_(from), to_(to), closestOnly_(closestOnly) {
    m_collisionFilterGroup = queryGroup;
    m_collisionFilterMask = layerMask;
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
    // A fraction of 0.25 on a ray 20 long gives a distance of 5.
    hit.distance = fraction * (to_ - from_).length();
    m_collisionObject = object;
    if (!closestOnly_) {
        hits_.push_back(hit);
        // Leaves the whole ray open, so a near hit doesn't hide those behind it.
        return btScalar(1);
    }
    // Compares raw fractions, since m_closestHitFraction holds what passingTies returned.
    const bool nearer = !hasNearest_ || fraction < nearestFraction_ ||
                        (fraction == nearestFraction_ && hit.collider->id() < nearest_.collider->id());
    if (!nearer) return m_closestHitFraction;
    nearest_ = hit;
    nearestFraction_ = fraction;
    hasNearest_ = true;
    m_closestHitFraction = passingTies(fraction);
    return m_closestHitFraction;
}

}  // namespace fw

#pragma once

#include <vector>

#include <btBulletCollisionCommon.h>

#include "platform/physics/raycast_hit.h"

namespace fw {

// Gathers the colliders a ray meets. Which colliders it may meet (their layers, triggers or not) is
// decided by Bullet's collision groups and masks on the broadphase proxies, before any shape test
// (see PhysicsWorld). In closest mode only the nearest hit is kept, ties going to the lower collider
// id, and nothing is allocated; otherwise every hit is kept and the caller sorts them.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const btVector3& from, const btVector3& to, int queryGroup, int layerMask, bool closestOnly);

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    const RaycastHit* nearest() const { return hasNearest_ ? &nearest_ : nullptr; }
    std::vector<RaycastHit>& hits() { return hits_; }

private:
    btVector3 from_;
    btVector3 to_;
    bool closestOnly_;
    bool hasNearest_ = false;
    btScalar nearestFraction_ = 0;
    RaycastHit nearest_;
    std::vector<RaycastHit> hits_;
};

}  // namespace fw

#pragma once

#include <vector>

#include "platform/physics/collider_filter.h"
#include "platform/physics/raycast_hit.h"

namespace fw {

// Gathers the colliders a ray meets. In closest mode Bullet may skip everything beyond the best hit so
// far; the caller sorts the hits by distance and collider id either way.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(const btVector3& from, const btVector3& to, ColliderFilter filter, bool closestOnly);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

    std::vector<RaycastHit>& hits() { return hits_; }

private:
    btVector3 from_;
    btVector3 to_;
    ColliderFilter filter_;
    bool closestOnly_;
    std::vector<RaycastHit> hits_;
};

}  // namespace fw

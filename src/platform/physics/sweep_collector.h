#pragma once

#include <optional>

#include "platform/physics/collider_filter.h"
#include "platform/physics/raycast_hit.h"

namespace fw {

// Keeps the nearest collider a swept shape runs into, ties going to the lower collider id whatever
// order Bullet's tree hands them over in. Surfaces the shape moves away from (normal along the motion)
// are ignored, so a shape resting against a wall can slide off it.
class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const btVector3& from, const btVector3& to, ColliderFilter filter);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    const std::optional<RaycastHit>& nearest() const { return nearest_; }

private:
    btVector3 from_;
    btVector3 to_;
    ColliderFilter filter_;
    btScalar nearestFraction_ = 0;
    std::optional<RaycastHit> nearest_;
};

}  // namespace fw

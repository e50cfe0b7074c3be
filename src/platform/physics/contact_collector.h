#pragma once

#include <vector>

#include "platform/physics/collider_filter.h"

namespace fw {

// Gathers the colliders whose shapes touch or overlap a probe object (a trigger, a moving collider or
// a query sphere). A collider touching in several points is listed once.
class ContactCollector : public btCollisionWorld::ContactResultCallback {
public:
    // `touching` is cleared and filled; the caller keeps it to spare an allocation per probe.
    ContactCollector(const btCollisionObject& probe, ColliderFilter filter, std::vector<Collider*>& touching);

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override;

    const std::vector<Collider*>& touching() const { return touching_; }

private:
    const btCollisionObject& probe_;
    ColliderFilter filter_;
    std::vector<Collider*>& touching_;
};

}  // namespace fw

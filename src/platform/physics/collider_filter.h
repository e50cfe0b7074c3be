#pragma once

#include <functional>

#include <btBulletCollisionCommon.h>

namespace fw {

class Collider;

// Which colliders a query may meet; Bullet calls it for every candidate before any shape test.
using ColliderFilter = std::function<bool(const Collider&)>;

// The filtered collider behind a broadphase candidate, or nullptr when it is not one to test.
Collider* acceptedCollider(const btBroadphaseProxy* proxy, const ColliderFilter& filter);

}  // namespace fw

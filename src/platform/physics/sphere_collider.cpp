/*
 * Describes the sphere's authored fields and builds its Bullet shape from them.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace fw {

void SphereCollider::describe(Registry<SphereCollider>& r) {
    r.purpose(
        "A sphere around a local centre; the radius grows with the largest axis of the object's scale.");
    describeCollider(r);
    r.field("center", &SphereCollider::center);
    r.field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) const {
    const float largest = std::max({scale.x, scale.y, scale.z});
    // A radius of 0.5 under scale (1, 3, 2) gives 1.5; the floor keeps a zero radius from making
    // an empty sphere.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * largest, 1e-4f));
}

}  // namespace fw

/*
 * Turns a capsule's radius, height and direction into a Bullet shape. makeShape applies the scale,
 * then capsuleShape, which CharacterController also uses, picks the Bullet class for the axis.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace fw {

void CapsuleCollider::describe(Registry<CapsuleCollider>& r) {
    r.purpose(
        "A capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z); height is the full length, caps "
        "included, and never less than the diameter.");
    describeCollider(r);
    r.field("center", &CapsuleCollider::center);
    r.field("radius", &CapsuleCollider::radius);
    r.field("height", &CapsuleCollider::height);
    r.field("direction", &CapsuleCollider::direction);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) const {
    const int axis = std::clamp(direction, 0, 2);
    // The larger scale across the axis widens the radius: direction 1 with scale (2, 3, 1) doubles
    // the radius and triples the height.
    const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    return capsuleShape(axis, std::abs(radius) * across, std::abs(height) * scale[axis]);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::capsuleShape(int axis, float radius, float height) {
    // The floor keeps a zero radius from giving an empty shape. Radius 0.5 and height 2 leave a
    // straight part of 1.
    const float safeRadius = std::max(radius, 1e-4f);
    // Bullet measures the straight part only; a capsule shorter than its diameter is a sphere.
    const float straight = std::max(height - 2.0f * safeRadius, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(safeRadius, straight);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(safeRadius, straight);
    return std::make_unique<btCapsuleShape>(safeRadius, straight);
}

}  // namespace fw

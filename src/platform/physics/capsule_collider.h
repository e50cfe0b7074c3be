#pragma once

#include "platform/physics/collider.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// A capsule along a local axis (direction 0 = X, 1 = Y, 2 = Z); height is the full length, caps
// included, and never less than the diameter.
class CapsuleCollider : public Behaviour<CapsuleCollider, "CapsuleCollider", Collider> {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override { return {radius, height, static_cast<float>(direction), 0.0f}; }
    glm::vec3 shapeCenter() const override { return center; }

    // A capsule shape along a world axis for the given scaled radius and full height.
    static std::unique_ptr<btCollisionShape> capsuleShape(int axis, float radius, float height);

    static void describe(Registry<CapsuleCollider>& r);
};

}  // namespace fw

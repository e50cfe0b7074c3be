#pragma once

#include "platform/physics/collider.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// A sphere around a local centre; the radius grows with the largest axis of the object's scale.
class SphereCollider : public Behaviour<SphereCollider, "SphereCollider", Collider> {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
    glm::vec3 shapeCenter() const override { return center; }

    static void describe(Registry<SphereCollider>& r);
};

}  // namespace fw

#pragma once

#include "platform/physics/collider.h"
#include "platform/reflect/behaviour.h"

namespace fw {

// A box of the given size around a local centre.
class BoxCollider : public Behaviour<BoxCollider, "BoxCollider", Collider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override { return {size, 0.0f}; }
    glm::vec3 shapeCenter() const override { return center; }

    static void describe(Registry<BoxCollider>& r);
};

}  // namespace fw

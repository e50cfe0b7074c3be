#include "platform/physics/box_collider.h"

#include <algorithm>

#include "platform/physics/bullet_bridge.h"

namespace fw {

namespace {
constexpr float kThinnest = 1e-4f;
constexpr float kMargin = 0.04f;
}  // namespace

void BoxCollider::describe(Registry<BoxCollider>& r) {
    r.purpose("A box of the given size around a local centre.");
    describeCollider(r);
    r.field("center", &BoxCollider::center);
    r.field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) const {
    const glm::vec3 half = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kThinnest));
    auto box = std::make_unique<btBoxShape>(toBt(half));
    // Bullet keeps the margin inside the box, so thin boxes need a thinner one.
    box->setMargin(std::min(kMargin, std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace fw

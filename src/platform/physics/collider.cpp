/*
 * Enters a collider in the physics world while it is enabled, and derives its pose and bounds from
 * the object hierarchy on request.
 */
#include "platform/physics/collider.h"

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/world/world.h"

namespace fw {

Collider::Collider() = default;
Collider::~Collider() {
    if (physicsWorld_) physicsWorld_->forgetCollider(*this);
}

void Collider::OnEnable() {
    world().physics().addCollider(*this);
}

void Collider::OnDisable() {
    world().physics().removeCollider(*this);
}

Bounds Collider::bounds() const {
    const Pose pose = worldPose();
    std::unique_ptr<btCollisionShape> fresh;
    const btCollisionShape* shape = shape_.get();
    // The built shape is measured only while its key and scale still match; otherwise a temporary
    // one is, leaving the built shape untouched.
    if (!shape || builtKey_ != shapeKey() || builtScale_ != pose.scale) {
        fresh = makeShape(pose.scale);
        shape = fresh.get();
    }
    btVector3 low;
    btVector3 high;
    shape->getAabb(toBt(pose.center, pose.rotation), low, high);
    return {toGlm((low + high) * 0.5f), toGlm(high - low)};
}

Rigidbody* Collider::attachedRigidbody() const {
    return world().physics().bodyCarrying(gameObject());
}

Collider::Pose Collider::poseUnder(const GameObject* ancestor) const {
    Pose pose;
    pose.center = shapeCenter();
    // Climbs towards the root and stops short of the ancestor, so the pose is in the ancestor's
    // space, or in world space when it is null.
    for (const GameObject* node = &gameObject(); node && node != ancestor; node = node->parent()) {
        const Transform& local = node->transform;
        pose.center = local.localPosition + local.localRotation * (local.localScale * pose.center);
        pose.rotation = local.localRotation * pose.rotation;
        pose.scale *= local.localScale;
    }
    // Signs are dropped only after the climb, because a negative scale must still mirror the
    // centre.
    pose.scale = glm::abs(pose.scale);
    if (!turnsWithObject()) pose.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return pose;
}

}  // namespace fw

/*
 * Ties a body component to the Bullet body in body_. Enabling adds it to the physics world and
 * disabling removes it; while body_ is null the linear velocity is held in pendingVelocity_, so it
 * can be read and set in either state. currentParts describes the colliders the compound shape
 * should have, for comparison with those it was built from.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_bridge.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/world/world.h"

namespace fw {

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::describe(Registry<Rigidbody>& r) {
    r.purpose("A simulated body.");
    r.field("mass", &Rigidbody::mass);
    r.field("drag", &Rigidbody::drag);
    r.field("angularDrag", &Rigidbody::angularDrag);
    r.field("useGravity", &Rigidbody::useGravity);
    r.field("isKinematic", &Rigidbody::isKinematic);
    r.field("freezeRotation", &Rigidbody::freezeRotation);
}

void Rigidbody::OnEnable() {
    world().physics().addBody(*this);
}

void Rigidbody::OnDisable() {
    world().physics().removeBody(*this);
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? toGlm(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::setVelocity(const glm::vec3& velocity) {
    if (body_) {
        body_->setLinearVelocity(toBt(velocity));
    } else {
        pendingVelocity_ = velocity;
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? toGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const glm::vec3& velocity) {
    if (body_) body_->setAngularVelocity(toBt(velocity));
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            if (body_) body_->applyCentralForce(toBt(force));
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying by it first accelerates light and
            // heavy bodies alike.
            if (body_) body_->applyCentralForce(toBt(force * std::max(mass, 1e-4f)));
            break;
        case ForceMode::Impulse:
            // Goes through setVelocity, so it also works before the body exists: an impulse of 10
            // on mass 2 adds 5. The floor keeps a zero mass from dividing by zero.
            setVelocity(velocity() + force / std::max(mass, 1e-4f));
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
}

// Each solid collider's pose relative to the body; an unchanged hierarchy gives identical parts and no
// rebuild.
std::vector<Rigidbody::Part> Rigidbody::currentParts() const {
    // Poses are taken under this object, so the scales of the object and its ancestors are
    // multiplied in here: scales of 3 and 2 turn a centre at 0.5 into an offset of 3.
    glm::vec3 ownerScale{1.0f};
    for (const GameObject* node = &gameObject(); node; node = node->parent())
        ownerScale *= node->transform.localScale;
    ownerScale = glm::abs(ownerScale);
    std::vector<Part> parts;
    for (const Collider* collider : carried_) {
        const Collider::Pose pose = collider->poseUnder(&gameObject());
        parts.push_back({collider->id(), collider->shapeKey(), pose.scale * ownerScale,
                         ownerScale * pose.center, pose.rotation});
    }
    return parts;
}

}  // namespace fw

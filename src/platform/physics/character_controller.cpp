#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/world/world.h"

namespace fw {

namespace {
constexpr float kShortestMove = 1e-5f;
constexpr float kGrazing = 0.1f;  // shallowest approach angle (as a cosine) the skin is kept along
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// The motion left along a new contact plane, kept out of the planes already met (inside a crease it
// runs along the crease; in a corner it stops).
glm::vec3 clipToPlanes(const glm::vec3& motion, const glm::vec3& plane, std::span<const glm::vec3> earlier) {
    glm::vec3 clipped = motion - plane * glm::dot(motion, plane);
    for (const glm::vec3& other : earlier) {
        if (glm::dot(clipped, other) >= -kShortestMove) continue;
        const glm::vec3 crease = glm::cross(plane, other);
        if (glm::length(crease) < kShortestMove) return glm::vec3(0.0f);
        const glm::vec3 along = glm::normalize(crease);
        clipped = along * glm::dot(motion, along);
    }
    return clipped;
}
}  // namespace

void CharacterController::describe(Registry<CharacterController>& r) {
    r.purpose(
        "A kinematic, always upright capsule moved by a vector: it slides along the solid colliders it meets "
        "(triggers are passed through), never pushes them, and reports every obstacle it met to the "
        "components of its own object through OnControllerColliderHit.");
    r.field("center", &CharacterController::center);
    r.field("radius", &CharacterController::radius);
    r.field("height", &CharacterController::height);
    r.field("slopeLimit", &CharacterController::slopeLimit);
    r.field("stepOffset", &CharacterController::stepOffset);
    r.field("skinWidth", &CharacterController::skinWidth);
}

std::unique_ptr<btCollisionShape> CharacterController::makeShape(const glm::vec3& scale) const {
    return CapsuleCollider::capsuleShape(1, std::abs(radius) * std::max(scale.x, scale.z),
                                         std::abs(height) * scale.y);
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    if (!registered()) {
        world().log().warning("CharacterController.Move called on inactive controller");
        return CollisionFlags::None;
    }
    // Only this controller is brought up to date: the rest of the scene stands as the last step left it.
    // The sweeps use the capsule the physics world holds for this controller, as that sync left it.
    PhysicsWorld& physics = world().physics();
    physics.syncCollider(*this);
    const auto& capsule = static_cast<const btConvexShape&>(builtShape());
    const glm::vec3 start = syncedCenter();
    Contacts contacts;
    CollisionFlags flags = CollisionFlags::None;
    const glm::vec3 end = slide(capsule, start, motion, contacts, flags);
    transform().translate(end - start);
    physics.syncCollider(*this);  // controllers moving after this one meet it where it now is

    const float step = world().time().deltaTime();
    velocity_ = step > 0.0f ? (end - start) / step : glm::vec3(0.0f);
    flags_ = flags;
    const float length = glm::length(motion);
    const std::span<ControllerColliderHit> hits(contacts.hits.data(), contacts.count);
    for (ControllerColliderHit& hit : hits) {
        hit.moveDirection = length > 0.0f ? motion / length : glm::vec3(0.0f);
        hit.moveLength = length;
    }
    deliver(hits);
    return flags;
}

glm::vec3 CharacterController::slide(const btConvexShape& shape, glm::vec3 position, glm::vec3 motion,
                                     Contacts& contacts, CollisionFlags& flags) {
    bool grounded = isGrounded();  // as the last move left it
    for (int i = 0; i < kMostSlides && glm::length(motion) > kShortestMove; ++i) {
        const std::optional<RaycastHit> hit = sweep(shape, position, motion);
        const glm::vec3 start = position;
        position = advance(position, motion, hit);
        if (!hit) break;
        const CollisionFlags side = classify(position, hit->point);
        flags = flags | side;
        contacts.hits[contacts.count++] = {this, hit->collider, hit->point, hit->normal, {}, 0.0f};
        const float length = glm::length(motion);
        const glm::vec3 rest = motion / length * (length - glm::distance(start, position));
        const bool steep = side == CollisionFlags::Below && !walkable(hit->normal);
        grounded = grounded || (side == CollisionFlags::Below && !steep);
        if ((side == CollisionFlags::Sides || steep) && grounded && stepUp(shape, position, rest, flags))
            break;
        motion = clipToPlanes(rest, hit->normal, contacts.planesSoFar());
        // Ground steeper than the slope limit is not climbed.
        if (steep) motion.y = std::min(motion.y, 0.0f);
        contacts.planes[contacts.planeCount++] = hit->normal;
    }
    return position;
}

// Up by the step offset, across, and down onto walkable ground; it counts only if the controller
// lands higher than it stood.
bool CharacterController::stepUp(const btConvexShape& shape, glm::vec3& position, const glm::vec3& motion,
                                 CollisionFlags& flags) {
    const glm::vec3 across{motion.x, 0.0f, motion.z};
    if (stepOffset <= 0.0f || glm::length(across) <= kShortestMove) return false;
    const glm::vec3 lift = kUp * stepOffset;
    const glm::vec3 raised = advance(position, lift, sweep(shape, position, lift));
    const glm::vec3 moved = advance(raised, across, sweep(shape, raised, across));
    if (glm::length(moved - raised) <= kShortestMove) return false;
    const glm::vec3 drop = -kUp * (raised.y - position.y + skinWidth * 2.0f);
    const std::optional<RaycastHit> ground = sweep(shape, moved, drop);
    if (!ground || !walkable(ground->normal)) return false;
    const glm::vec3 landed = advance(moved, drop, ground);
    if (landed.y <= position.y + skinWidth) return false;
    position = landed;
    flags = flags | CollisionFlags::Below;
    return true;
}

std::optional<RaycastHit> CharacterController::sweep(const btConvexShape& shape, const glm::vec3& from,
                                                     const glm::vec3& motion) {
    return world().physics().sweep(shape, builtExtent(), from, from + motion, gameObject());
}

// Where the motion ends: all the way, or where the obstacle is a skin width away along its normal.
glm::vec3 CharacterController::advance(const glm::vec3& from, const glm::vec3& motion,
                                       const std::optional<RaycastHit>& hit) const {
    if (!hit) return from + motion;
    const glm::vec3 direction = glm::normalize(motion);
    const float approach = std::max(-glm::dot(direction, hit->normal), kGrazing);
    return from + direction * std::max(0.0f, hit->distance - skinWidth / approach);
}

// Below or above when the contact lies beyond the centre of the capsule's lower or upper cap.
CollisionFlags CharacterController::classify(const glm::vec3& centerAtContact, const glm::vec3& point) const {
    const glm::vec3 scale = worldPose().scale;
    const float scaledRadius = std::abs(radius) * std::max(scale.x, scale.z);
    const float capOffset = std::max(0.0f, std::abs(height) * scale.y * 0.5f - scaledRadius);
    const float tolerance = scaledRadius * 0.1f;
    if (point.y < centerAtContact.y - capOffset - tolerance) return CollisionFlags::Below;
    if (point.y > centerAtContact.y + capOffset + tolerance) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

bool CharacterController::walkable(const glm::vec3& normal) const {
    return normal.y >= std::cos(glm::radians(slopeLimit)) - 1e-4f;
}

void CharacterController::deliver(std::span<const ControllerColliderHit> hits) {
    const GameObject& self = gameObject();
    for (const ControllerColliderHit& hit : hits) {
        for (std::size_t i = 0; i < self.components().size(); ++i) {
            Component& component = *self.components()[i];
            if (component.isActiveAndEnabled()) component.OnControllerColliderHit(hit);
        }
    }
}

}  // namespace fw

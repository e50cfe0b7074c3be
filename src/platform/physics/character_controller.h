#pragma once

#include <array>
#include <optional>
#include <span>

#include "platform/physics/collider.h"
#include "platform/physics/controller_collider_hit.h"
#include "platform/physics/raycast_hit.h"
#include "platform/reflect/behaviour.h"

class btConvexShape;

namespace fw {

// Which sides of the controller touched something during the last Move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool hasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

// A kinematic, always upright capsule moved by a vector: it slides along the solid colliders it meets
// (triggers are passed through), never pushes them, and reports every obstacle it met to the
// components of its own object through OnControllerColliderHit. Colliders on its own object and below
// it are ignored. Other controllers and rigid bodies see it as a solid collider.
class CharacterController : public Behaviour<CharacterController, "CharacterController", Collider> {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    float slopeLimit = 45.0f;  // degrees; steeper ground counts as a wall
    float stepOffset = 0.3f;   // a grounded controller climbs ledges up to this height
    float skinWidth = 0.08f;   // gap kept to obstacles

    // Moves by the motion (world space), stopping at and sliding along obstacles. Hits are delivered
    // after the controller has reached its final position.
    CollisionFlags Move(const glm::vec3& motion);

    bool isGrounded() const { return hasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last Move divided by the current step time.
    glm::vec3 velocity() const { return velocity_; }

    bool isCharacterController() const override { return true; }
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const override;
    glm::vec4 shapeKey() const override { return {radius, height, 0.0f, 0.0f}; }
    glm::vec3 shapeCenter() const override { return center; }
    bool turnsWithObject() const override { return false; }

    static void describe(Registry<CharacterController>& r);

private:
    static constexpr int kMostSlides = 5;
    // What one Move met, at most one obstacle per slide; kept on the stack, as a hit handler may move
    // the controller again.
    struct Contacts {
        std::array<ControllerColliderHit, kMostSlides> hits{};
        std::array<glm::vec3, kMostSlides> planes{};
        std::size_t count = 0;       // hits
        std::size_t planeCount = 0;  // the planes slid along so far
        std::span<const glm::vec3> planesSoFar() const { return {planes.data(), planeCount}; }
    };

    glm::vec3 slide(const btConvexShape& shape, glm::vec3 position, glm::vec3 motion, Contacts& contacts,
                    CollisionFlags& flags);
    bool stepUp(const btConvexShape& shape, glm::vec3& position, const glm::vec3& motion,
                CollisionFlags& flags);
    std::optional<RaycastHit> sweep(const btConvexShape& shape, const glm::vec3& from,
                                    const glm::vec3& motion);
    glm::vec3 advance(const glm::vec3& from, const glm::vec3& motion,
                      const std::optional<RaycastHit>& hit) const;
    CollisionFlags classify(const glm::vec3& centerAtContact, const glm::vec3& point) const;
    bool walkable(const glm::vec3& normal) const;
    void deliver(std::span<const ControllerColliderHit> hits);

    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

}  // namespace fw

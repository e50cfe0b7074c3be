#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/reflect/registry.h"
#include "platform/core/component.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace fw {

class Collider;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// A simulated body. Its shape is made of the solid colliders on its object and below it (a body
// without one still falls, but touches nothing). Each physics step writes the body's pose to the
// transform; a transform moved by a script teleports the body. Kinematic bodies follow their
// transform instead and push dynamic ones. Can be added and destroyed at any time.
//
// drag slows the body: each step its velocity is scaled by 1 / (1 + drag * step) before the step's
// gravity and forces are added, so a falling body settles at g * (1 / drag + step). Likewise angularDrag.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& velocity);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& velocity);
    // Force and Acceleration act over the next physics step; Impulse and VelocityChange at once.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

    const TypeInfo* typeInfo() const override { return &TypeInfo::of<Rigidbody>(); }
    static void describe(Registry<Rigidbody>& r);

    // Engine side (PhysicsWorld).
    std::uint64_t id() const { return id_; }
    bool registered() const { return registered_; }

private:
    friend class PhysicsWorld;

    // What the compound shape was built from: a rebuild is due when any of it changes.
    struct Part {
        std::uint64_t collider;
        glm::vec4 key;
        glm::vec3 scale;
        glm::vec3 offset;
        glm::quat rotation;
        bool operator==(const Part&) const = default;
    };

    std::vector<Part> currentParts() const;

    std::uint64_t id_ = 0;
    bool registered_ = false;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;
    std::vector<std::unique_ptr<btCollisionShape>> partShapes_;
    std::vector<Part> parts_;
    std::vector<Collider*> carried_;  // solid colliders moving with this body, as of the last sync
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pendingVelocity_{0.0f};  // set before the body exists
    float builtMass_ = -1.0f;
    bool builtKinematic_ = false;
};

}  // namespace fw

#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/reflect/registry.h"

class btCollisionObject;
class btCollisionShape;
struct btDbvtNode;

namespace fw {

class PhysicsWorld;
class Rigidbody;

// Base of every collider. An enabled collider on an active object takes part in physics: solid ones
// block character controllers, rays and rigid bodies; triggers (isTrigger) only report enter and exit.
// The collider follows its object's transform (position, rotation, scale); the world picks up moves
// before each physics step (see PhysicsWorld for what queries see in between).
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;  // authored

    // World-space box around the collider at its current pose.
    Bounds bounds() const;
    // The nearest enabled rigid body on this object or an ancestor; colliders under it move with it.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // Engine side (PhysicsWorld, Rigidbody, CharacterController).
    std::uint64_t id() const { return id_; }  // registration order in its world, stable for sorting
    bool registered() const { return registered_; }
    btCollisionObject* collisionObject() const { return object_.get(); }
    virtual bool isCharacterController() const { return false; }
    // A shape scaled by the object's world scale, without the centre offset.
    virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) const = 0;
    // Everything the shape depends on; the shape is rebuilt when it changes.
    virtual glm::vec4 shapeKey() const = 0;
    virtual glm::vec3 shapeCenter() const = 0;  // local offset from the object's origin
    virtual bool turnsWithObject() const { return true; }
    // How Bullet's simulation pairs it (a PhysicsWorld role), 0 while outside the broadphase.
    int simulationRole() const { return group_; }

    // Where the shape sits: its centre, orientation and the accumulated scale of the objects above it.
    struct Pose {
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // The pose in the frame of an ancestor (nullptr: the world), from one walk up the local poses, so
    // an unchanged hierarchy gives bit-identical poses.
    Pose poseUnder(const GameObject* ancestor) const;
    Pose worldPose() const { return poseUnder(nullptr); }

protected:
    // The shape and centre the physics world holds for this collider as of its last sync.
    const btCollisionShape& builtShape() const { return *shape_; }
    glm::vec3 builtExtent() const { return builtExtent_; }  // see PhysicsWorld::uprightExtent
    glm::vec3 syncedCenter() const { return syncedCenter_; }

    // Shared by the concrete colliders' describe().
    template <class T>
    static void describeCollider(Registry<T>& r) {
        r.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    }

private:
    friend class PhysicsWorld;
    friend class LayerRayTrees;
    friend class SweepGrid;

    // What the physics step's sync of every collider reads of one that stayed put comes first, beside
    // isTrigger, so that check touches the cache line after the object's header and no other of its own.
    bool boxPending_ = false;   // Bullet's proxy still has an older box, and its object an older pose
    bool turnPending_ = false;  // of which the rotation too
    std::uint64_t syncedRevision_ = 0;  // of the transform, when the pose below was taken
    Rigidbody* body_ = nullptr;         // attached body as of the last sync
    glm::vec4 builtKey_{0.0f};
    int group_ = 0;                     // simulation role in the broadphase as of the last sync
    int syncedLayer_ = -1;              // layer its proxy's query group was set for

    PhysicsWorld* physicsWorld_ = nullptr;  // holds its Bullet side (kept while unregistered) until it goes
    std::uint64_t id_ = 0;
    bool registered_ = false;
    bool standingBy_ = false;  // given its Bullet side switched off, and not registered since
    std::size_t slot_ = 0;         // place in the world's collider list while registered
    std::size_t pendingSlot_ = 0;  // place in the world's list of colliders still to be placed
    std::unique_ptr<btCollisionObject> object_;
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 builtExtent_{0.0f};  // its shape's upright extent
    glm::vec3 builtScale_{0.0f};
    glm::vec3 syncedCenter_{0.0f};
    glm::quat syncedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedScale_{0.0f};
    // Its box in the broadphase as of the last sync (shape at the synced pose, with Bullet's contact
    // margin); Bullet's own proxy takes it before Bullet is next asked (see PhysicsWorld::flushBoxes).
    glm::vec3 boxLow_{0.0f};
    glm::vec3 boxHigh_{0.0f};
    btDbvtNode* rayLeaf_ = nullptr;     // in the ray tree of its layer, while in the broadphase
    int rayLayer_ = -1;
    int rayMovedSlot_ = -1;  // in its ray tree's list of leaves still to move, or -1
    int gridEntry_ = -1;  // in the sweep grid, while in the broadphase
};

}  // namespace fw

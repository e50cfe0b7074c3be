#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>

namespace fw {

class GameObject;

// Position, rotation and scale of a scene object, local to its parent. The world pose is cached: a read
// checks the local values and the parent's cache up the chain, and rebuilds only what changed, so a moved
// parent is still seen at once and the local fields stay plain fields. The world rotation is rebuilt with
// the pose; the world matrix (and its inverse) only when something asks for it.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;  // degrees, world space
    void setEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;  // +Z
    glm::vec3 right() const;    // +X
    glm::vec3 up() const;       // +Y

    void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const glm::vec3& localEulerDegrees);
    // Turns +Z towards the target, keeping worldUp as the up direction where possible.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});
    // Orbits the object about an axis through a world point, turning it by the same rotation.
    void rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);

    // Changes whenever the world pose may have changed (this object's or an ancestor's local values, or
    // its parent): an equal revision means an equal pose, so a follower can skip recomputing it.
    std::uint64_t revision() const { return worldCache().revision; }

    glm::mat4 localToWorld() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;

private:
    friend class GameObject;

    // The world pose as last built, with what it was built from. What every read checks comes first,
    // next to the local fields, so a check of an unchanged transform touches few cache lines.
    struct WorldCache {
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        std::uint64_t parentRevision = 0;
        std::uint64_t revision = 0;  // counts rebuilds, so children see that it changed
        bool valid = false;
        bool matrixValid = false;
        bool inverseValid = false;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 matrix{1.0f};
        glm::mat4 inverse{1.0f};
    };

    const WorldCache& worldCache() const;
    bool cacheHolds(const WorldCache* above) const;
    // The world matrix of a pose that worldCache() has just brought up to date, up the chain.
    const glm::mat4& builtMatrix() const;
    // The object moved to another parent (nullptr: to the scene root).
    void parentChanged(Transform* parent) {
        parent_ = parent;
        cache_.valid = false;
    }

    GameObject& owner_;
    Transform* parent_ = nullptr;  // the parent object's, kept here so a read stays beside the local fields
    mutable WorldCache cache_;
};

}  // namespace fw

/*
 * Converts between local and world poses through a lazily rebuilt cache. A read goes through
 * worldCache(), which checks the chain from the root down and refreshes rotation; builtMatrix()
 * and the inverse are then filled on demand. Setters write only local fields, and the next read
 * notices the difference.
 */
#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/game_object.h"

namespace fw {

bool Transform::cacheHolds(const WorldCache* above) const {
    // Revisions are counted per transform, so two parents may share a number; parentChanged()
    // therefore clears valid instead of relying on this comparison.
    return cache_.valid && (!above || cache_.parentRevision == above->revision) &&
           cache_.localPosition == localPosition && cache_.localRotation == localRotation &&
           cache_.localScale == localScale;
}

const Transform::WorldCache& Transform::worldCache() const {
    // Ancestors are refreshed first, so the revision compared below is current.
    const WorldCache* above = parent_ ? &parent_->worldCache() : nullptr;
    if (cacheHolds(above)) return cache_;
    cache_.rotation = above ? above->rotation * localRotation : localRotation;
    cache_.localPosition = localPosition;
    cache_.localRotation = localRotation;
    cache_.localScale = localScale;
    cache_.parentRevision = above ? above->revision : 0;
    // Children that stored the previous number now see a mismatch and rebuild on their next read.
    ++cache_.revision;
    cache_.valid = true;
    cache_.matrixValid = false;
    cache_.inverseValid = false;
    return cache_;
}

const glm::mat4& Transform::builtMatrix() const {
    // Only worldCache() clears this flag, so calling builtMatrix() without it first could return
    // an outdated matrix.
    if (cache_.matrixValid) return cache_.matrix;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation) *
                            glm::scale(glm::mat4(1.0f), localScale);
    cache_.matrix = parent_ ? parent_->builtMatrix() * local : local;
    cache_.matrixValid = true;
    return cache_.matrix;
}

glm::mat4 Transform::localToWorld() const {
    worldCache();
    return builtMatrix();
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition) : localPosition;
}

glm::quat Transform::rotation() const {
    return worldCache().rotation;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const glm::quat& world) {
    // Cancels the parent's turn: under a parent turned 90 degrees about Y, a world turn of 120
    // degrees about Y is stored as 30.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const {
    return glm::degrees(glm::eulerAngles(rotation()));
}

void Transform::setEulerAngles(const glm::vec3& degrees) {
    setRotation(glm::quat(glm::radians(degrees)));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

void Transform::rotate(const glm::vec3& localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes, not the parent's.
    localRotation = localRotation * glm::quat(glm::radians(localEulerDegrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f) return;
    glm::vec3 up = worldUp;
    // Looking straight along worldUp leaves no sideways axis to build from, so +Z stands in as up.
    if (glm::length(glm::cross(glm::normalize(direction), up)) < 1e-6f) up = {0.0f, 0.0f, 1.0f};
    // quatLookAtLH points +Z along the direction, matching forward().
    setRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // For example, 90 degrees about +Y around the origin carries (0, 0, 1) to (1, 0, 0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    // Must run before the flag is tested, since a changed pose clears inverseValid here.
    worldCache();
    if (!cache_.inverseValid) {
        cache_.inverse = glm::inverse(builtMatrix());
        cache_.inverseValid = true;
    }
    return glm::vec3(cache_.inverse * glm::vec4(world, 1.0f));
}

}  // namespace fw

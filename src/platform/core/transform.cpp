#include "platform/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/game_object.h"

namespace fw {

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform : nullptr;
}

bool Transform::cacheHolds(const Transform* p, const WorldCache* above) const {
    return cache_.valid && cache_.parent == p && (!above || cache_.parentRevision == above->revision) &&
           cache_.localPosition == localPosition && cache_.localRotation == localRotation &&
           cache_.localScale == localScale;
}

const Transform::WorldCache& Transform::worldCache() const {
    const Transform* p = parent();
    const WorldCache* above = p ? &p->worldCache() : nullptr;
    if (cacheHolds(p, above)) return cache_;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::toMat4(localRotation) *
                            glm::scale(glm::mat4(1.0f), localScale);
    cache_.matrix = above ? above->matrix * local : local;
    cache_.rotation = above ? above->rotation * localRotation : localRotation;
    cache_.localPosition = localPosition;
    cache_.localRotation = localRotation;
    cache_.localScale = localScale;
    cache_.parent = p;
    cache_.parentRevision = above ? above->revision : 0;
    ++cache_.revision;
    cache_.valid = true;
    cache_.inverseValid = false;
    return cache_;
}

glm::mat4 Transform::localToWorld() const {
    return worldCache().matrix;
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition) : localPosition;
}

glm::quat Transform::rotation() const {
    return worldCache().rotation;
}

void Transform::setPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    localRotation = p ? glm::inverse(p->rotation()) * world : world;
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
    localRotation = localRotation * glm::quat(glm::radians(localEulerDegrees));
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f) return;
    glm::vec3 up = worldUp;
    if (glm::length(glm::cross(glm::normalize(direction), up)) < 1e-6f) up = {0.0f, 0.0f, 1.0f};
    // quatLookAtLH points +Z along the direction, matching forward().
    setRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-6f) return;
    const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(worldCache().matrix * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    const WorldCache& cache = worldCache();
    if (!cache.inverseValid) {
        cache_.inverse = glm::inverse(cache.matrix);
        cache_.inverseValid = true;
    }
    return glm::vec3(cache_.inverse * glm::vec4(world, 1.0f));
}

}  // namespace fw
